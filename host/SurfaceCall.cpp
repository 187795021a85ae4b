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
  return evaluateSurfaceBlock(entries, model, coefficients, grid, {0, 0, grid.nx, grid.ny}, pointCount);
}

GridValues evaluateSurfaceBlock(const ModelEntries& entries, const ModelSpec& model,
                                std::span<const double> coefficients, const GridSpec& grid,
                                const GridBlock& block, std::int32_t pointCount) {
  if (model.kind != ModelKind::surface) throw std::invalid_argument(model.prefix + " is not a surface");
  if (coefficients.size() != model.parameters.size()) {
    throw std::invalid_argument(model.prefix + " takes " +
                                std::to_string(model.parameters.size()) + " coefficients");
  }
  if (block.nx < 1 || block.ny < 1 || block.column < 0 || block.row < 0 ||
      std::int64_t{block.column} + block.nx > grid.nx || std::int64_t{block.row} + block.ny > grid.ny) {
    throw std::invalid_argument("a block outside the grid");
  }
  if (static_cast<std::int64_t>(block.nx) * block.ny != pointCount) {
    throw std::runtime_error(model.prefix + "SizeInit_ gave " + std::to_string(pointCount) +
                             " points for a " + std::to_string(block.nx) + " x " +
                             std::to_string(block.ny) + " grid");
  }

  const auto xAt = [&](std::int32_t ix) { return axisValue(block.column + ix, grid.nx, grid.xStart, grid.xEnd); };
  const auto yAt = [&](std::int32_t iy) { return axisValue(block.row + iy, grid.ny, grid.yStart, grid.yEnd); };
  GridValues values;
  values.x.reserve(static_cast<std::size_t>(pointCount));
  values.y.reserve(static_cast<std::size_t>(pointCount));
  for (std::int32_t iy = 0; iy < block.ny; ++iy) {
    const double y = yAt(iy);
    for (std::int32_t ix = 0; ix < block.nx; ++ix) {
      values.x.push_back(xAt(ix));
      values.y.push_back(y);
    }
  }

  CallLayout layout;
  for (std::size_t k = 0; k < coefficients.size(); ++k) {
    layout.setRealProperty(model.parameters[k].property, coefficients[k]);
  }
  layout.setIntegerProperty(surfaces::kPointCountProperty, pointCount);
  layout.setIntegerProperty(surfaces::kNxProperty, block.nx);
  layout.setIntegerProperty(surfaces::kNyProperty, block.ny);
  // A block one point wide or high takes that coordinate from its start.
  layout.setRealProperty(surfaces::kXStartProperty, xAt(0));
  layout.setRealProperty(surfaces::kXEndProperty,
                         block.column + block.nx == grid.nx ? grid.xEnd : xAt(block.nx - 1));
  layout.setRealProperty(surfaces::kYStartProperty, yAt(0));
  layout.setRealProperty(surfaces::kYEndProperty,
                         block.row + block.ny == grid.ny ? grid.yEnd : yAt(block.ny - 1));
  layout.setInputArray(2, values.x);
  layout.setInputArray(3, values.y);
  layout.addOutputArray(2, static_cast<std::size_t>(pointCount));
  layout.addVariableArray(1, static_cast<std::size_t>(block.nx));
  layout.addVariableArray(2, static_cast<std::size_t>(block.ny));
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
