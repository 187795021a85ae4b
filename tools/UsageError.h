// Bad input from the person or a file: reported on one line, exit status 2.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace modelhost {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // the work itself failed
inline constexpr int kExitUsage = 2;    // bad arguments or input files

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A value from the input, quoted for a one-line message: control
// characters shown as '?', and anything past 60 characters cut short, so a
// 10 MB line does not become a 10 MB message.
inline std::string inputText(std::string_view text) {
  constexpr std::size_t kLimit = 60;
  std::string shown = "'";
  for (std::size_t k = 0; k < text.size() && k < kLimit; ++k) {
    const auto c = static_cast<unsigned char>(text[k]);
    shown += c < 0x20 || c == 0x7f ? '?' : text[k];
  }
  if (text.size() > kLimit) shown += "...";
  return shown + "'";
}

}  // namespace modelhost
