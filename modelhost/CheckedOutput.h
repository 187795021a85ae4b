// Writing the results: a write that fails (a full disk, a closed standard
// output, a reader that went away) must end the run with an error, never
// pass for success with the output cut short.
#pragma once

#include <ostream>
#include <stdexcept>
#include <string_view>

namespace modelhost {

class OutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Both throw OutputError, with the system's reason where it gave one.
void writeChecked(std::ostream& out, std::string_view text);
void flushChecked(std::ostream& out);

}  // namespace modelhost
