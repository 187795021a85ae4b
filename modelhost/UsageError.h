// Bad input from the person or a file: reported on one line, exit status 2.
#pragma once

#include <string>
#include <string_view>

#include "input/DisplayText.h"
#include "input/InputError.h"

namespace modelhost {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // the work itself failed
inline constexpr int kExitUsage = 2;    // bad arguments or input files

// Bad arguments. The input library throws input::InputError for files that
// cannot be read or hold wrong values; an argument is input too, so this is
// one of those, and the one status covers both.
class UsageError : public input::InputError {
 public:
  using input::InputError::InputError;
};

}  // namespace modelhost
