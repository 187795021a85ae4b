#include "host/SurfaceCall.h"

#include <stdexcept>

#include "host/CallChecks.h"
#include "surfaces/SurfaceProperties.h"

namespace host {

double axisValue(std::int32_t i, std::int32_t n, double start, double end) {
  if (n <= 1) return start;
  return static_cast<double>(i) * ((end - start) / static_cast<double>(n - 1)) + start;
}

std::int32_t surfacePointCount(const ModelEntries& entries, std::int32_t nx, std::int32_t ny) {
  CallLayout layout;
  layout.setIntegerProperty(surfaces::kPointCountProperty, 0);
  layout.setIntegerProperty(surfaces::kNxProperty, nx);
  layout.setIntegerProperty(surfaces::kNyProperty, ny);
  checkDisjoint(layout);
  entries.sizeInit(layout.typeArg(), nullptr, nullptr, nullptr, nullptr, nullptr,
                   layout.intData(), nullptr);
  return layout.integerProperty(surfaces::kPointCountProperty);
}

GridValues evaluateSurface(const ModelEntries& entries, const ModelSpec& model,
                           std::span<const double> coefficients, const GridSpec& grid,
                           std::int32_t pointCount) {
  if (model.kind != ModelKind::surface) throw std::invalid_argument(model.prefix + " is not a surface");
  if (coefficients.size() != model.parameters.size()) {
    throw std::invalid_argument(model.prefix + " takes " +
                                std::to_string(model.parameters.size()) + " coefficients");
  }
  if (grid.nx < 1 || grid.ny < 1 ||
      static_cast<std::int64_t>(grid.nx) * grid.ny != pointCount) {
    throw std::runtime_error(model.prefix + "SizeInit_ gave " + std::to_string(pointCount) +
                             " points for a " + std::to_string(grid.nx) + " x " +
                             std::to_string(grid.ny) + " grid");
  }

  GridValues values;
  values.x.reserve(static_cast<std::size_t>(pointCount));
  values.y.reserve(static_cast<std::size_t>(pointCount));
  for (std::int32_t iy = 0; iy < grid.ny; ++iy) {
    const double y = axisValue(iy, grid.ny, grid.yStart, grid.yEnd);
    for (std::int32_t ix = 0; ix < grid.nx; ++ix) {
      values.x.push_back(axisValue(ix, grid.nx, grid.xStart, grid.xEnd));
      values.y.push_back(y);
    }
  }

  CallLayout layout;
  for (std::size_t k = 0; k < coefficients.size(); ++k) {
    layout.setRealProperty(model.parameters[k].property, coefficients[k]);
  }
  layout.setIntegerProperty(surfaces::kPointCountProperty, pointCount);
  layout.setIntegerProperty(surfaces::kNxProperty, grid.nx);
  layout.setIntegerProperty(surfaces::kNyProperty, grid.ny);
  layout.setRealProperty(surfaces::kXStartProperty, grid.xStart);
  layout.setRealProperty(surfaces::kXEndProperty, grid.xEnd);
  layout.setRealProperty(surfaces::kYStartProperty, grid.yStart);
  layout.setRealProperty(surfaces::kYEndProperty, grid.yEnd);
  layout.setInputArray(2, values.x);
  layout.setInputArray(3, values.y);
  layout.addOutputArray(2, static_cast<std::size_t>(pointCount));
  layout.addVariableArray(1, static_cast<std::size_t>(grid.nx));
  layout.addVariableArray(2, static_cast<std::size_t>(grid.ny));

  checkSurfaceLayout(layout);
  entries.simul(layout.typeArg(), nullptr, nullptr, nullptr, nullptr, nullptr, layout.realData(),
                layout.resultData(), layout.intData(), nullptr);

  const auto z = layout.outputArray(2);
  const auto xAxis = layout.variableArray(1);
  const auto yAxis = layout.variableArray(2);
  values.z.assign(z.begin(), z.end());
  values.xAxis.assign(xAxis.begin(), xAxis.end());
  values.yAxis.assign(yAxis.begin(), yAxis.end());
  return values;
}

}  // namespace host
