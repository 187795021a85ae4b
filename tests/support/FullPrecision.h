// GoogleTest prints a double in a failure message to about six digits, so
// that 3.9 and 10 · 0.39 (3.9000000000000004) show alike and a failed
// comparison hides its cause. Every test unit is compiled with this header
// first, so every double and long double a message shows, alone or inside
// a container, carries the digits that tell it from its neighbours.
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <ostream>

namespace testing::internal {

template <>
class UniversalPrinter<double> {
 public:
  // The shortest text that reads back as the same double.
  static void Print(double value, std::ostream* os) {
    char text[40];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    os->write(text, end - text);
  }
};

template <>
class UniversalPrinter<long double> {
 public:
  static void Print(long double value, std::ostream* os) {
    char text[48];
    std::snprintf(text, sizeof text, "%.21Lg", value);
    *os << text;
  }
};

}  // namespace testing::internal
