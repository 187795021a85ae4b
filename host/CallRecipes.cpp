#include "host/CallRecipes.h"

#include <algorithm>
#include <stdexcept>

#include "curves/CurveProperties.h"
#include "surfaces/SurfaceProperties.h"

namespace host {

namespace {

void placeParameters(CallLayout& layout, std::span<const int> properties,
                     std::span<const double> values) {
  if (properties.size() != values.size()) {
    throw std::invalid_argument(std::to_string(values.size()) + " values for " +
                                std::to_string(properties.size()) + " parameters");
  }
  for (std::size_t k = 0; k < values.size(); ++k) layout.setRealProperty(properties[k], values[k]);
}

// Room for exactly these items up front: a fit lays its call out once per
// fit, and growing the arrays item by item would cost more than a small
// problem's evaluations.
template <class PlaceParameters>
CallLayout layOutCurve(std::int32_t count, std::size_t parameterCount, PlaceParameters placeParameters,
                       std::span<const double> abscissae, std::size_t outputLength) {
  CallLayout layout(LayoutSize{.realElements = parameterCount + abscissae.size(),
                               .resultElements = outputLength,
                               .intElements = 1,
                               .items = parameterCount + 3,
                               .longestItem = std::max(abscissae.size(), outputLength)});
  layout.setIntegerProperty(curves::kPointCountProperty, count);
  placeParameters(layout);
  layout.setInputArray(1, abscissae);
  layout.addOutputArray(1, outputLength);
  return layout;
}

}  // namespace

CallLayout layOutCurveCall(const CurveCallSpec& call) {
  return layOutCurve(
      call.count, call.parameters.size(),
      [&call](CallLayout& layout) { placeParameters(layout, call.parameterProperties, call.parameters); },
      call.abscissae, call.outputLength);
}

CallLayout layOutCurveCall(std::span<const ParameterSpec> parameters, std::span<const double> abscissae) {
  return layOutCurve(
      static_cast<std::int32_t>(abscissae.size()), parameters.size(),
      [parameters](CallLayout& layout) {
        for (const ParameterSpec& parameter : parameters) {
          layout.setRealProperty(parameter.property, parameter.start);
        }
      },
      abscissae, abscissae.size());
}

CallLayout layOutSurfaceCall(const SurfaceCallSpec& call) {
  const std::size_t integers = call.pointCount ? 3 : 2;
  CallLayout layout(LayoutSize{.realElements = call.coefficients.size() + 4 + call.x.size() + call.y.size(),
                               .resultElements = call.zLength + call.xAxisLength + call.yAxisLength,
                               .intElements = integers,
                               .items = call.coefficients.size() + 4 + integers + 5,
                               .longestItem = std::max({call.x.size(), call.y.size(), call.zLength,
                                                        call.xAxisLength, call.yAxisLength})});
  placeParameters(layout, call.coefficientProperties, call.coefficients);
  if (call.pointCount) layout.setIntegerProperty(surfaces::kPointCountProperty, *call.pointCount);
  layout.setIntegerProperty(surfaces::kNxProperty, call.nx);
  layout.setIntegerProperty(surfaces::kNyProperty, call.ny);
  layout.setRealProperty(surfaces::kXStartProperty, call.xStart);
  layout.setRealProperty(surfaces::kXEndProperty, call.xEnd);
  layout.setRealProperty(surfaces::kYStartProperty, call.yStart);
  layout.setRealProperty(surfaces::kYEndProperty, call.yEnd);
  layout.setInputArray(2, call.x);
  layout.setInputArray(3, call.y);
  layout.addOutputArray(2, call.zLength);
  layout.addVariableArray(1, call.xAxisLength);
  layout.addVariableArray(2, call.yAxisLength);
  return layout;
}

}  // namespace host
