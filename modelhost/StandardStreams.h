// The program's standard streams, as main() sets them up before any work.
#pragma once

#include <streambuf>

namespace modelhost {

// Descriptors 0, 1 and 2 that the program was started without (a shell's
// >&-) are opened on the null device the wrong way round: 0 for writing,
// 1 and 2 for reading. No file the program opens later can then take
// their place (a plot's data file would otherwise receive the output),
// and reading standard input or writing the output still fails, as it
// would have. False when one could not be opened; nothing then may run.
bool holdStandardDescriptors();

// Standard input read straight from descriptor 0, so that a read that
// fails (a closed descriptor, a directory) is an error rather than the
// end of the input, as std::cin would take it: underflow throws
// std::system_error with the system's reason.
class StandardInputBuffer : public std::streambuf {
 protected:
  int_type underflow() override;

 private:
  char buffer_[1 << 16];
};

}  // namespace modelhost
