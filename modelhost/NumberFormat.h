// Numbers as the tool prints them: the shortest text that reads back as the
// same double, so CSV output loses nothing.
#pragma once

#include <charconv>
#include <cmath>
#include <string>

namespace modelhost {

inline std::string formatDouble(double value) {
  // A NaN's sign bit carries nothing (the processor's own NaN has it set),
  // so it is not shown as "-nan".
  if (std::isnan(value)) return "nan";
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace modelhost
