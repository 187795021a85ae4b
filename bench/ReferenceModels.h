// Every model's reference formula (reference/Formulas.h) as a user would
// call it by hand: plain arrays, a plain loop, parameters in locals, no
// lookups. Same order of operations as the module, compiled with the same
// flags.
#pragma once

#include <cstdint>
#include <string_view>

namespace bench {

// y[i] = f(t[i]) for i < n; x holds the parameters x1, x2, ...
using ReferenceCurve = void (*)(const double* x, const double* t, double* y, std::int32_t n);

// z[j] = f(xIn[j], yIn[j]) for j < nx·ny, then the two axes. c holds c1..c6;
// range holds x start, x end, y start, y end.
using ReferenceSurface = void (*)(const double* c, const double* range, std::int32_t nx, std::int32_t ny,
                                  const double* xIn, const double* yIn, double* z, double* xAxis,
                                  double* yAxis);

// The loop for a model by prefix; null for a model without a reference.
ReferenceCurve referenceCurveLoop(std::string_view prefix);
ReferenceSurface referenceSurfaceLoop(std::string_view prefix);

}  // namespace bench
