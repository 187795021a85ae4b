// The shape of a model's reference formula: the published formula written
// again, independently of the module's unit, which the tests, the fuzz
// target and the benchmarks hold the module against. Each model's folder
// writes its own (<Unit>Reference.h); the build lists them
// (reference/ModelReferences.h, generated).
//
// Parameters are passed in published order: x[0] is x1, c[0] is c1.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace reference {

// A curve: the properties it looks its parameters up by, in lookup order,
// and its formula.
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

// A surface: its formula (the surface skeleton's lookups are the same for
// every surface).
struct SurfaceReference {
  std::string_view prefix;
  double (*value)(double x, double y, const double* c);
};

}  // namespace reference
