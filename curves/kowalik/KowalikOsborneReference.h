// Kowalik–Osborne, written again from the published problem for the
// tests, the fuzz target and the benchmarks to hold the module against:
// not from the unit beside it, and sharing none of its code.
#pragma once

#include <array>

#include "description/ReferenceFormula.h"

namespace reference {

// x1·(u² + u·x2) / (u² + u·x3 + x4), u = t: the numerator u·u + u·x2, the
// denominator (u·u + u·x3) + x4, then (x1 · numerator) / denominator.
inline double kowalik(double t, const double* x) {
  const double up = t * t + t * x[1];
  const double down = (t * t + t * x[2]) + x[3];
  return (x[0] * up) / down;
}

inline constexpr CurveReference kKowalikOsborneReference{"Kowosb", std::array{15, 18, 19, 20}, kowalik};

}  // namespace reference
