// Numbers as the tool prints them: the shortest text that reads back as the
// same double, so CSV output loses nothing.
#pragma once

#include <charconv>
#include <cmath>
#include <string>

namespace modelhost {

// Appends the number's text to out, through a buffer on the stack: into
// a string with room, it allocates nothing.
inline void appendDouble(std::string& out, double value) {
  // A NaN's sign bit carries nothing (the processor's own NaN has it set),
  // so it is not shown as "-nan".
  if (std::isnan(value)) {
    out += "nan";
    return;
  }
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

inline std::string formatDouble(double value) {
  std::string text;
  appendDouble(text, value);
  return text;
}

}  // namespace modelhost
