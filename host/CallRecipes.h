// The one way each kind of call is laid out, for every host program, the
// benchmarks, the tests and the fuzz target. The caller says what goes in
// and how long each array is; a recipe places exactly the items that kind
// of call has, at the properties and arrays the model looks them up by.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "host/CallLayout.h"
#include "host/ModelCatalog.h"

namespace host {

struct CurveCallSpec {
  std::int32_t count;                        // property 13
  std::span<const int> parameterProperties;  // in the model's order
  std::span<const double> parameters;        // the same order
  std::span<const double> abscissae;         // input array 1
  std::size_t outputLength;                  // output array 1
};

// Throws std::invalid_argument when properties and values differ in number.
CallLayout layOutCurveCall(const CurveCallSpec& call);

// A model's own call over these abscissae: its parameters at their
// published starts, the count and the output as long as the abscissae.
// Read straight from the model's parameters, with nothing copied out first,
// as a fit lays its call out once per fit.
CallLayout layOutCurveCall(std::span<const ParameterSpec> parameters, std::span<const double> abscissae);

struct SurfaceCallSpec {
  std::span<const int> coefficientProperties;  // c1..c6's
  std::span<const double> coefficients;
  std::optional<std::int32_t> pointCount;  // property 10, which only the sizing entry uses
  std::int32_t nx, ny;                     // properties 11, 12
  double xStart, xEnd, yStart, yEnd;       // properties 28, 29, 31, 32
  std::span<const double> x, y;            // input arrays 2 and 3
  std::size_t zLength;                     // output array 2
  std::size_t xAxisLength, yAxisLength;    // variable arrays 1 and 2
};

// Throws std::invalid_argument when coefficient properties and values
// differ in number.
CallLayout layOutSurfaceCall(const SurfaceCallSpec& call);

}  // namespace host
