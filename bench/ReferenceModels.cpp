#include "bench/ReferenceModels.h"

#include <cmath>

namespace {

void axis(double* values, std::int32_t n, double start, double end) {
  const double step = n > 1 ? (end - start) / static_cast<double>(n - 1) : 0.0;
  for (std::int32_t i = 0; i < n; ++i) values[i] = static_cast<double>(i) * step + start;
}

template <class Formula>
void grid(const double* range, std::int32_t nx, std::int32_t ny, const double* xIn,
          const double* yIn, double* z, double* xAxis, double* yAxis, Formula f) {
  const std::int32_t points = nx * ny;  // the benchmark's grids do not overflow
  for (std::int32_t j = 0; j < points; ++j) {
    const double x = nx > 1 ? xIn[j] : range[0];
    const double y = ny > 1 ? yIn[j] : range[2];
    z[j] = f(x, y);
  }
  axis(xAxis, nx, range[0], range[1]);
  axis(yAxis, ny, range[2], range[3]);
}

}  // namespace

extern "C" {

void reference_Osb1(const double* x, const double* t, double* y, std::int32_t n) {
  const double x1 = x[0], x2 = x[1], x3 = x[2], x4 = x[3], x5 = x[4];
  for (std::int32_t i = 0; i < n; ++i) {
    const double s = std::exp(-x4 * t[i]) * x2 + x1;
    y[i] = std::exp(-x5 * t[i]) * x3 + s;
  }
}

void reference_Osb2(const double* x, const double* t, double* y, std::int32_t n) {
  const double x1 = x[0], x2 = x[1], x3 = x[2], x4 = x[3], x5 = x[4], x6 = x[5], x7 = x[6],
               x8 = x[7], x9 = x[8], x10 = x[9], x11 = x[10];
  for (std::int32_t i = 0; i < n; ++i) {
    const double ti = t[i];
    const double d2 = ti - x9, d3 = ti - x10, d4 = ti - x11;
    double s = std::exp(-x5 * ti) * x1;
    s = std::exp(d2 * d2 * -x6) * x2 + s;
    s = std::exp(d3 * d3 * -x7) * x3 + s;
    y[i] = std::exp(d4 * d4 * -x8) * x4 + s;
  }
}

void reference_Bard(const double* x, const double* t, double* y, std::int32_t n) {
  const double x1 = x[0], x2 = x[1], x3 = x[2];
  for (std::int32_t i = 0; i < n; ++i) {
    const double ti = t[i];
    const double w = ti > 8.0 ? 16.0 - ti : ti;
    y[i] = ti / ((16.0 - ti) * x2 + x3 * w) + x1;
  }
}

void reference_Paraboloid(const double* c, const double* range, std::int32_t nx, std::int32_t ny,
                          const double* xIn, const double* yIn, double* z, double* xAxis,
                          double* yAxis) {
  const double c1 = c[0], c2 = c[1], c3 = c[2], c4 = c[3], c5 = c[4], c6 = c[5];
  grid(range, nx, ny, xIn, yIn, z, xAxis, yAxis, [=](double x, double y) {
    return ((((c1 * x * x + c2 * y * y) + c3 * x * y) + c4 * x) + c5 * y) + c6;
  });
}

void reference_Test3D2(const double* c, const double* range, std::int32_t nx, std::int32_t ny,
                       const double* xIn, const double* yIn, double* z, double* xAxis,
                       double* yAxis) {
  const double c1 = c[0], c2 = c[1], c3 = c[2], c4 = c[3], c5 = c[4], c6 = c[5];
  grid(range, nx, ny, xIn, yIn, z, xAxis, yAxis, [=](double x, double y) {
    const double a = c2 * x * x + c4 * y * y - c3 * c3;
    const double b = (x + x) * (c6 * y + c3 * c3);
    return c1 / (a * a + c5 + b * b);
  });
}
}
