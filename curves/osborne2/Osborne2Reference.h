// Osborne 2, written again from the published problem for the tests, the
// fuzz target and the benchmarks to hold the module against: not from the
// unit beside it, and sharing none of its code.
#pragma once

#include <array>
#include <cmath>

#include "description/ReferenceFormula.h"

namespace reference {

// x1·e^(−x5·t) + x2·e^(−x6·(t−x9)²) + x3·e^(−x7·(t−x10)²) + x4·e^(−x8·(t−x11)²),
// summed first to last, each exponent rounded before e is raised to it.
inline double osborne2(double t, const double* x) {
  const double d9 = t - x[8], d10 = t - x[9], d11 = t - x[10];
  double s = std::exp(-x[4] * t) * x[0];
  s = std::exp(d9 * d9 * -x[5]) * x[1] + s;
  s = std::exp(d10 * d10 * -x[6]) * x[2] + s;
  return std::exp(d11 * d11 * -x[7]) * x[3] + s;
}

// x1, x2..x9, x10, x11 at properties 15, 18..25, 16, 17.
inline constexpr CurveReference kOsborne2Reference{
    "Osb2", std::array{15, 18, 19, 20, 21, 22, 23, 24, 25, 16, 17}, osborne2};

}  // namespace reference
