// The paraboloid, written again from the published problem for the tests, the
// fuzz target and the benchmarks to hold the module against: not from the
// unit beside it, and sharing none of its code.
#pragma once


#include "description/ReferenceFormula.h"

namespace reference {

// c1·x² + c2·y² + c3·x·y + c4·x + c5·y + c6, left to right, every product
// from its left end.
inline double paraboloid(double x, double y, const double* c) {
  return ((((c[0] * x * x + c[1] * y * y) + c[2] * x * y) + c[3] * x) + c[4] * y) + c[5];
}

inline constexpr SurfaceReference kParaboloidReference{"Paraboloid", paraboloid};

}  // namespace reference
