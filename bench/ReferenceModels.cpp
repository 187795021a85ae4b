/*
 * Turns each reference formula into a loop over whole arrays and finds that loop by prefix. The
 * formula is a template argument, so a caller goes through a function pointer once per array and
 * not once per point. The tables pairing prefixes with loops are built at compile time, and the
 * two lookup functions scan them in order.
 */
#include "bench/ReferenceModels.h"

#include <array>
#include <cstddef>
#include <tuple>
#include <utility>

#include "reference/Formulas.h"

namespace bench {

namespace {

// The parameters copied into locals first, as a hand-written loop holds
// them, so the compiler keeps them in registers.
template <std::size_t N>
std::array<double, N> locals(const double* x) {
  std::array<double, N> values;
  for (std::size_t k = 0; k < N; ++k) values[k] = x[k];
  return values;
}

// N is the formula's parameter count; x must hold at least that many values, and y must have room
// for n.
template <std::size_t N, double (*formula)(double, const double*)>
void curve(const double* x, const double* t, double* y, std::int32_t n) {
  const std::array<double, N> p = locals<N>(x);
  for (std::int32_t i = 0; i < n; ++i) y[i] = formula(t[i], p.data());
}

void axis(double* values, std::int32_t n, double start, double end) {
  const double step = reference::axisStep(n, start, end);
  // Each element is asked for by its index, not made by adding the step to the element before.
  for (std::int32_t i = 0; i < n; ++i) values[i] = reference::axisElement(i, step, start);
}

template <double (*formula)(double, double, const double*)>
void grid(const double* c, const double* range, std::int32_t nx, std::int32_t ny,
          const double* xIn, const double* yIn, double* z, double* xAxis, double* yAxis) {
  const std::array<double, 6> p = locals<6>(c);
  const std::int32_t points = nx * ny;  // the benchmark's grids do not overflow
  for (std::int32_t j = 0; j < points; ++j) {
    // A direction with a single point takes its coordinate from the start of the range and leaves
    // the input array unread: with nx = 1 and a range starting at -1, x is -1 for every j.
    const double x = nx > 1 ? xIn[j] : range[0];
    const double y = ny > 1 ? yIn[j] : range[2];
    z[j] = formula(x, y, p.data());
  }
  axis(xAxis, nx, range[0], range[1]);
  axis(yAxis, ny, range[2], range[3]);
}

// One loop instantiated per reference, each with its formula inlined.
template <std::size_t... I>
constexpr auto curveLoops(std::index_sequence<I...>) {
  return std::array<std::pair<std::string_view, ReferenceCurve>, sizeof...(I)>{
      {{std::get<I>(reference::kCurveReferences).prefix,
        curve<std::get<I>(reference::kCurveReferences).parameterProperties.size(),
              std::get<I>(reference::kCurveReferences).value>}...}};
}
constexpr auto kCurveLoops =
    curveLoops(std::make_index_sequence<std::tuple_size_v<decltype(reference::kCurveReferences)>>());

// Surfaces need no parameter count per formula, since grid copies six coefficients for each.
template <std::size_t... I>
constexpr auto surfaceLoops(std::index_sequence<I...>) {
  return std::array<std::pair<std::string_view, ReferenceSurface>, sizeof...(I)>{
      {{reference::kSurfaceReferences[I].prefix, grid<reference::kSurfaceReferences[I].value>}...}};
}
constexpr auto kSurfaceLoops =
    surfaceLoops(std::make_index_sequence<std::size(reference::kSurfaceReferences)>());

}  // namespace

ReferenceCurve referenceCurveLoop(std::string_view prefix) {
  // Prefixes are compared by content, and the first match is returned.
  for (const auto& [name, loop] : kCurveLoops) {
    if (name == prefix) return loop;
  }
  return nullptr;
}

ReferenceSurface referenceSurfaceLoop(std::string_view prefix) {
  for (const auto& [name, loop] : kSurfaceLoops) {
    if (name == prefix) return loop;
  }
  return nullptr;
}

}  // namespace bench
