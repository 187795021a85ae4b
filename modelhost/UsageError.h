// Bad input from the person or a file: reported on one line, exit status 2.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "modelhost/DisplayText.h"

namespace modelhost {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // the work itself failed
inline constexpr int kExitUsage = 2;    // bad arguments or input files

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace modelhost
