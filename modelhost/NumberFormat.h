// Numbers as the tool prints them: the shortest text that reads back as the
// same double, so CSV output loses nothing.
#pragma once

#include <charconv>
#include <string>

namespace modelhost {

inline std::string formatDouble(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace modelhost
