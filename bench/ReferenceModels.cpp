#include "bench/ReferenceModels.h"

#include <array>

#include "reference/Formulas.h"

namespace {

// The parameters copied into locals first, as a hand-written loop holds
// them, so the compiler keeps them in registers.
template <std::size_t N>
std::array<double, N> locals(const double* x) {
  std::array<double, N> values;
  for (std::size_t k = 0; k < N; ++k) values[k] = x[k];
  return values;
}

template <std::size_t N, double (*formula)(double, const double*)>
void curve(const double* x, const double* t, double* y, std::int32_t n) {
  const std::array<double, N> p = locals<N>(x);
  for (std::int32_t i = 0; i < n; ++i) y[i] = formula(t[i], p.data());
}

void axis(double* values, std::int32_t n, double start, double end) {
  const double step = reference::axisStep(n, start, end);
  for (std::int32_t i = 0; i < n; ++i) values[i] = reference::axisElement(i, step, start);
}

template <double (*formula)(double, double, const double*)>
void grid(const double* c, const double* range, std::int32_t nx, std::int32_t ny,
          const double* xIn, const double* yIn, double* z, double* xAxis, double* yAxis) {
  const std::array<double, 6> p = locals<6>(c);
  const std::int32_t points = nx * ny;  // the benchmark's grids do not overflow
  for (std::int32_t j = 0; j < points; ++j) {
    const double x = nx > 1 ? xIn[j] : range[0];
    const double y = ny > 1 ? yIn[j] : range[2];
    z[j] = formula(x, y, p.data());
  }
  axis(xAxis, nx, range[0], range[1]);
  axis(yAxis, ny, range[2], range[3]);
}

}  // namespace

extern "C" {

void reference_Osb1(const double* x, const double* t, double* y, std::int32_t n) {
  curve<5, reference::osborne1>(x, t, y, n);
}

void reference_Osb2(const double* x, const double* t, double* y, std::int32_t n) {
  curve<11, reference::osborne2>(x, t, y, n);
}

void reference_Bard(const double* x, const double* t, double* y, std::int32_t n) {
  curve<3, reference::bard>(x, t, y, n);
}

void reference_Paraboloid(const double* c, const double* range, std::int32_t nx, std::int32_t ny,
                          const double* xIn, const double* yIn, double* z, double* xAxis,
                          double* yAxis) {
  grid<reference::paraboloid>(c, range, nx, ny, xIn, yIn, z, xAxis, yAxis);
}

void reference_Test3D2(const double* c, const double* range, std::int32_t nx, std::int32_t ny,
                       const double* xIn, const double* yIn, double* z, double* xAxis,
                       double* yAxis) {
  grid<reference::test3d2>(c, range, nx, ny, xIn, yIn, z, xAxis, yAxis);
}
}
