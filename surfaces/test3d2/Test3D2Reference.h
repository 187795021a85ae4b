// Test3D2, written again from the published problem for the tests, the
// fuzz target and the benchmarks to hold the module against: not from the
// unit beside it, and sharing none of its code.
#pragma once


#include "description/ReferenceFormula.h"

namespace reference {

// c1 / ((A² + c5) + B²), A = c2·x² + c4·y² − c3², B = (x + x)·(c6·y + c3²).
inline double test3d2(double x, double y, const double* c) {
  const double a = c[1] * x * x + c[3] * y * y - c[2] * c[2];
  const double b = (x + x) * (c[5] * y + c[2] * c[2]);
  return c[0] / (a * a + c[4] + b * b);
}

inline constexpr SurfaceReference kTest3D2Reference{"Test3D2", test3d2};

}  // namespace reference
