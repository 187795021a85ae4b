/*
 * Replays a curve's or a surface's entry-point call against raw host arrays, one element at a
 * time. Each call first resolves offsets through OffsetOf, then loads operands, applies a formula
 * from reference/Formulas.h and stores the result. Reads that a store could change are repeated
 * inside the loops instead of being hoisted, so the order of loads and stores is part of the
 * result. The surface call resolves and writes its axes after its grid loop.
 */
#include "reference/ReferenceCall.h"

#include <cstring>
#include <tuple>

#include "reference/Formulas.h"

namespace reference {

namespace {

// Element access by offset. Through memcpy, since the arrays may be views
// of one another's bytes.
template <class T>
T load(const void* base, std::int64_t index) {
  T value;
  // The size is cast to a signed 64-bit value before scaling, so a negative index stays negative:
  // index -1 of a double moves back 8 bytes.
  std::memcpy(&value, static_cast<const char*>(base) + index * std::int64_t{sizeof(T)}, sizeof(T));
  return value;
}

template <class T>
void store(void* base, std::int64_t index, T value) {
  std::memcpy(static_cast<char*>(base) + index * std::int64_t{sizeof(T)}, &value, sizeof(T));
}

const std::vector<CurveModel>& curves() {
  // Built on the first call and never changed afterwards, so the pointers curveModel hands out
  // stay valid.
  static const std::vector<CurveModel> models = std::apply(
      [](const auto&... curve) {
        // The tuple's elements differ in type because their parameter counts differ; copying each
        // array into a vector gives them one common type.
        return std::vector<CurveModel>{
            {curve.prefix,
             std::vector<int>(curve.parameterProperties.begin(), curve.parameterProperties.end()),
             curve.value}...};
      },
      kCurveReferences);
  return models;
}

// Multiplies unsigned because signed overflow is undefined. 65536 · 65536 wraps to 0, which leaves
// the grid loop with no points.
std::int32_t wrappedProduct(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

}  // namespace

const CurveModel* curveModel(std::string_view prefix) {
  for (const CurveModel& model : curves()) {
    if (model.prefix == prefix) return &model;
  }
  return nullptr;
}

SurfaceFormula surfaceFormula(std::string_view prefix) {
  for (const SurfaceReference& surface : kSurfaceReferences) {
    if (surface.prefix == prefix) return surface.value;
  }
  return nullptr;
}

void simulCurve(const CurveModel& model, const OffsetOf& offsetOf, const HostMemory& memory) {
  const std::int32_t count = offsetOf(kProperty, 13);
  std::vector<std::int32_t> parameters;
  for (int property : model.parameterProperties) parameters.push_back(offsetOf(kProperty, property));
  const std::int32_t in1 = offsetOf(kInput, 1);
  const std::int32_t out1 = offsetOf(kOutput, 1);

  std::vector<double> x(parameters.size());
  // The count is loaded again in the loop condition, so a result stored over it can end or extend
  // the run. A count of 0 or less stores nothing.
  for (std::int32_t i = 0; i < load<std::int32_t>(memory.intData, count); ++i) {
    const double t = load<double>(memory.realData, std::int64_t{in1} + i);
    // Reloaded for each point, since the previous point's store may have landed on a parameter.
    for (std::size_t k = 0; k < x.size(); ++k) x[k] = load<double>(memory.realData, parameters[k]);
    store(memory.resultData, std::int64_t{out1} + i, model.value(t, x.data()));
  }
}

void sizeSurface(const OffsetOf& offsetOf, void* intData) {
  const std::int32_t count = offsetOf(kProperty, 10);
  const std::int32_t nx = offsetOf(kProperty, 11);
  const std::int32_t ny = offsetOf(kProperty, 12);
  store(intData, count, wrappedProduct(load<std::int32_t>(intData, nx), load<std::int32_t>(intData, ny)));
}

bool simulSurface(std::string_view prefix, const OffsetOf& offsetOf, const HostMemory& memory) {
  const SurfaceFormula formula = surfaceFormula(prefix);
  if (!formula) return false;

  std::int32_t c[6];
  for (int k = 0; k < 6; ++k) c[k] = offsetOf(kProperty, k + 1);
  const std::int32_t xIn = offsetOf(kInput, 2);
  const std::int32_t yIn = offsetOf(kInput, 3);
  const std::int32_t zOut = offsetOf(kOutput, 2);
  const std::int32_t nxAt = offsetOf(kProperty, 11);
  const std::int32_t nyAt = offsetOf(kProperty, 12);
  // The lookups go both starts first, then both ends, the same order as in the surface skeleton.
  const std::int32_t xStartAt = offsetOf(kProperty, 28);
  const std::int32_t yStartAt = offsetOf(kProperty, 31);
  const std::int32_t xEndAt = offsetOf(kProperty, 29);
  const std::int32_t yEndAt = offsetOf(kProperty, 32);

  // The counts and the starts as they stand when the grid begins.
  const std::int32_t nx = load<std::int32_t>(memory.intData, nxAt);
  const std::int32_t ny = load<std::int32_t>(memory.intData, nyAt);
  const double xStart = load<double>(memory.realData, xStartAt);
  const double yStart = load<double>(memory.realData, yStartAt);
  // With a count of 1 or less the coordinate keeps this start value, and its input array is not
  // read.
  double x = xStart, y = yStart;
  const std::int32_t points = wrappedProduct(nx, ny);
  for (std::int32_t j = 0; j < points; ++j) {
    if (nx > 1) x = load<double>(memory.realData, std::int64_t{xIn} + j);
    if (ny > 1) y = load<double>(memory.realData, std::int64_t{yIn} + j);
    double coefficients[6];
    for (int k = 0; k < 6; ++k) coefficients[k] = load<double>(memory.realData, c[k]);
    store(memory.resultData, std::int64_t{zOut} + j, formula(x, y, coefficients));
  }

  const std::int32_t xAxis = offsetOf(kVariable, 1);
  const std::int32_t yAxis = offsetOf(kVariable, 2);
  // The ends only now, and only for a count above 1.
  const double xStep = nx > 1 ? axisStep(nx, xStart, load<double>(memory.realData, xEndAt)) : 0.0;
  // Both steps are computed before either axis is stored, so axis values landing on an end cannot
  // alter them. Five points from 0 to 1 give a step of 0.25.
  const double yStep = ny > 1 ? axisStep(ny, yStart, load<double>(memory.realData, yEndAt)) : 0.0;
  for (std::int32_t i = 0; i < nx; ++i) store(memory.resultData, std::int64_t{xAxis} + i, axisElement(i, xStep, xStart));
  // Written after the x axis, so where the two overlap the y values remain.
  for (std::int32_t i = 0; i < ny; ++i) store(memory.resultData, std::int64_t{yAxis} + i, axisElement(i, yStep, yStart));
  return true;
}

}  // namespace reference
