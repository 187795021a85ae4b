// The five published formulas at one point, in the order their evaluation
// is written, and the rule for an axis element: the reference that the
// tests, the fuzz target and the benchmarks hold the module against. Written
// from the formulas, not from the module, and sharing none of its code.
//
// Parameters are passed in published order: x[0] is x1, c[0] is c1.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <tuple>

namespace reference {

// (x1 + x2·e^(−x4·t)) + x3·e^(−x5·t).
inline double osborne1(double t, const double* x) {
  const double s = std::exp(-x[3] * t) * x[1] + x[0];
  return std::exp(-x[4] * t) * x[2] + s;
}

// x1·e^(−x5·t) + x2·e^(−x6·(t−x9)²) + x3·e^(−x7·(t−x10)²) + x4·e^(−x8·(t−x11)²),
// summed first to last, each exponent rounded before e is raised to it.
inline double osborne2(double t, const double* x) {
  const double d9 = t - x[8], d10 = t - x[9], d11 = t - x[10];
  double s = std::exp(-x[4] * t) * x[0];
  s = std::exp(d9 * d9 * -x[5]) * x[1] + s;
  s = std::exp(d10 * d10 * -x[6]) * x[2] + s;
  return std::exp(d11 * d11 * -x[7]) * x[3] + s;
}

// t / ((16 − t)·x2 + w·x3) + x1, w = t unless t > 8, then 16 − t.
inline double bard(double t, const double* x) {
  const double w = t > 8.0 ? 16.0 - t : t;
  return t / ((16.0 - t) * x[1] + x[2] * w) + x[0];
}

// c1·x² + c2·y² + c3·x·y + c4·x + c5·y + c6, left to right, every product
// from its left end.
inline double paraboloid(double x, double y, const double* c) {
  return ((((c[0] * x * x + c[1] * y * y) + c[2] * x * y) + c[3] * x) + c[4] * y) + c[5];
}

// c1 / ((A² + c5) + B²), A = c2·x² + c4·y² − c3², B = (x + x)·(c6·y + c3²).
inline double test3d2(double x, double y, const double* c) {
  const double a = c[1] * x * x + c[3] * y * y - c[2] * c[2];
  const double b = (x + x) * (c[5] * y + c[2] * c[2]);
  return c[0] / (a * a + c[4] + b * b);
}

// An axis of n points from start to end: element i is i·step + start.
inline double axisStep(std::int32_t n, double start, double end) {
  return n > 1 ? (end - start) / static_cast<double>(n - 1) : 0.0;
}
inline double axisElement(std::int32_t i, double step, double start) {
  return static_cast<double>(i) * step + start;
}

// Every model's reference, by its entry points' prefix: for a curve the
// properties it looks its parameters up by, in lookup order, and its
// formula; for a surface its formula (the surface skeleton's lookups are
// the same for every surface). The reference calls, the benchmarks' plain
// loops, the fuzz target and the tests take a model's reference from here.
template <std::size_t N>
struct CurveReference {
  std::string_view prefix;
  std::array<int, N> parameterProperties;
  double (*value)(double t, const double* x);
};

// (Spelled out for compilers without class template argument deduction
// for aggregates.)
template <std::size_t N>
CurveReference(std::string_view, std::array<int, N>, double (*)(double, const double*)) -> CurveReference<N>;

struct SurfaceReference {
  std::string_view prefix;
  double (*value)(double x, double y, const double* c);
};

inline constexpr std::tuple kCurveReferences{
    CurveReference{"Osb1", std::array{15, 18, 19, 20, 21}, osborne1},
    CurveReference{"Osb2", std::array{15, 18, 19, 20, 21, 22, 23, 24, 25, 16, 17}, osborne2},
    CurveReference{"Bard", std::array{15, 18, 19}, bard},
};

inline constexpr SurfaceReference kSurfaceReferences[] = {
    {"Paraboloid", paraboloid},
    {"Test3D2", test3d2},
};

}  // namespace reference
