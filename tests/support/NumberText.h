// Numbers as text, the two ways the program's tests need them: as the
// program prints them (the shortest text that reads back as the same
// double, NaN without a sign, as its manual says), for the output a test
// expects; and with 17 significant digits, which read back as the same
// double, for the values a test passes on a command line or in a file.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace testing_support {

inline std::string printedNumber(double value) {
  if (std::isnan(value)) return "nan";
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

inline std::string numberArgument(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

}  // namespace testing_support
