// Bard, written again from the published problem for the tests, the
// fuzz target and the benchmarks to hold the module against: not from the
// unit beside it, and sharing none of its code.
#pragma once

#include <array>

#include "description/ReferenceFormula.h"

namespace reference {

// t / ((16 − t)·x2 + w·x3) + x1, w = t unless t > 8, then 16 − t.
inline double bard(double t, const double* x) {
  const double w = t > 8.0 ? 16.0 - t : t;
  return t / ((16.0 - t) * x[1] + x[2] * w) + x[0];
}

inline constexpr CurveReference kBardReference{"Bard", std::array{15, 18, 19}, bard};

}  // namespace reference
