// The five formulas (reference/Formulas.h) as a user would call them by
// hand: plain arrays, a plain loop, parameters in locals, no lookups. Same
// order of operations as the module, compiled with the same flags. C names, so callgrind can
// count each one's instructions by name.
#pragma once

#include <cstdint>

extern "C" {

// y[i] = f(t[i]) for i < n; x holds the parameters x1, x2, ...
void reference_Osb1(const double* x, const double* t, double* y, std::int32_t n);
void reference_Osb2(const double* x, const double* t, double* y, std::int32_t n);
void reference_Bard(const double* x, const double* t, double* y, std::int32_t n);

// z[j] = f(xIn[j], yIn[j]) for j < nx·ny, then the two axes. c holds c1..c6;
// range holds x start, x end, y start, y end.
void reference_Paraboloid(const double* c, const double* range, std::int32_t nx, std::int32_t ny,
                          const double* xIn, const double* yIn, double* z, double* xAxis,
                          double* yAxis);
void reference_Test3D2(const double* c, const double* range, std::int32_t nx, std::int32_t ny,
                       const double* xIn, const double* yIn, double* z, double* xAxis,
                       double* yAxis);
}
