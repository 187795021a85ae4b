// Osborne 1, written again from the published problem for the tests, the
// fuzz target and the benchmarks to hold the module against: not from the
// unit beside it, and sharing none of its code.
#pragma once

#include <array>
#include <cmath>

#include "description/ReferenceFormula.h"

namespace reference {

// (x1 + x2·e^(−x4·t)) + x3·e^(−x5·t).
inline double osborne1(double t, const double* x) {
  const double s = std::exp(-x[3] * t) * x[1] + x[0];
  return std::exp(-x[4] * t) * x[2] + s;
}

inline constexpr CurveReference kOsborne1Reference{"Osb1", std::array{15, 18, 19, 20, 21}, osborne1};

}  // namespace reference
