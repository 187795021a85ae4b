#include "host/CallRecipes.h"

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

}  // namespace

CallLayout layOutCurveCall(const CurveCallSpec& call) {
  // Room for exactly these items up front: a fit lays its call out once per
  // fit, and growing the arrays item by item would cost more than a small
  // problem's evaluations.
  CallLayout layout(LayoutSize{.realElements = call.parameters.size() + call.abscissae.size(),
                               .resultElements = call.outputLength,
                               .intElements = 1,
                               .items = call.parameters.size() + 3});
  layout.setIntegerProperty(curves::kPointCountProperty, call.count);
  placeParameters(layout, call.parameterProperties, call.parameters);
  layout.setInputArray(1, call.abscissae);
  layout.addOutputArray(1, call.outputLength);
  return layout;
}

CallLayout layOutSurfaceCall(const SurfaceCallSpec& call) {
  const std::size_t integers = call.pointCount ? 3 : 2;
  CallLayout layout(LayoutSize{.realElements = call.coefficients.size() + 4 + call.x.size() + call.y.size(),
                               .resultElements = call.zLength + call.xAxisLength + call.yAxisLength,
                               .intElements = integers,
                               .items = call.coefficients.size() + 4 + integers + 5});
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
