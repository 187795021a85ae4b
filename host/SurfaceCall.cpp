#include "host/SurfaceCall.h"

#include <algorithm>
#include <stdexcept>

#include "host/CallChecks.h"
#include "host/CallRecipes.h"
#include "surfaces/SurfaceProperties.h"

namespace host {

namespace {

std::string gridText(std::int32_t nx, std::int32_t ny) {
  return std::to_string(nx) + " x " + std::to_string(ny) + " grid";
}

}  // namespace

SurfaceCall::SurfaceCall(const ModelEntries& entries, const ModelSpec& model, const GridSpec& grid)
    : SurfaceCall(entries, model, grid, wholeGrid(grid)) {}

SurfaceCall::SurfaceCall(const ModelEntries& entries, const ModelSpec& model, const GridSpec& grid,
                         const GridBlock& block)
    : entries_(entries), model_(model), block_(block) {
  if (model.kind != ModelKind::surface) throw std::invalid_argument(model.prefix + " is not a surface");
  const std::int64_t points = std::int64_t{block.nx} * block.ny;
  if (block.nx < 1 || block.ny < 1 || points > INT32_MAX) {
    throw std::invalid_argument("no call holds a " + gridText(block.nx, block.ny));
  }
  if (block.column < 0 || block.row < 0 || std::int64_t{block.column} + block.nx > grid.nx ||
      std::int64_t{block.row} + block.ny > grid.ny) {
    throw std::invalid_argument("a block outside the grid");
  }
  const Mesh mesh = blockMesh(grid, block);
  const auto xAt = [&](std::int32_t ix) { return axisValue(block.column + ix, grid.nx, grid.xStart, grid.xEnd); };
  const auto yAt = [&](std::int32_t iy) { return axisValue(block.row + iy, grid.ny, grid.yStart, grid.yEnd); };
  // A block one point wide or high takes that coordinate from its start.
  layOut(mesh, {xAt(0), block.column + block.nx == grid.nx ? grid.xEnd : xAt(block.nx - 1), yAt(0),
          block.row + block.ny == grid.ny ? grid.yEnd : yAt(block.ny - 1)});
}

SurfaceCall::SurfaceCall(const ModelEntries& entries, const ModelSpec& model, const Mesh& points, std::int32_t nx,
                         std::int32_t ny)
    : entries_(entries), model_(model), block_{0, 0, nx, ny} {
  if (model.kind != ModelKind::surface) throw std::invalid_argument(model.prefix + " is not a surface");
  const std::int64_t count = std::int64_t{nx} * ny;
  if (nx < 2 || ny < 2 || count > INT32_MAX || points.x.size() != static_cast<std::size_t>(count) ||
      points.y.size() != points.x.size()) {
    throw std::invalid_argument("scattered points as a " + gridText(nx, ny) + " need nx·ny of each coordinate, nx and ny above 1");
  }
  layOut(points, {points.x.front(), points.x.back(), points.y.front(), points.y.back()});
}

void SurfaceCall::placePoints(std::span<const double> x, std::span<const double> y) {
  const std::span<double> xs = layout_.inputArray(2), ys = layout_.inputArray(3);
  if (x.empty() || x.size() != y.size() || x.size() > xs.size()) {
    throw std::invalid_argument(std::to_string(x.size()) + " points for a layout of " + std::to_string(xs.size()));
  }
  std::copy(x.begin(), x.end(), xs.begin());
  std::copy(y.begin(), y.end(), ys.begin());
  std::fill(xs.begin() + static_cast<std::ptrdiff_t>(x.size()), xs.end(), x.back());
  std::fill(ys.begin() + static_cast<std::ptrdiff_t>(y.size()), ys.end(), y.back());
  layout_.realProperty(surfaces::kXStartProperty) = x.front();
  layout_.realProperty(surfaces::kXEndProperty) = x.back();
  layout_.realProperty(surfaces::kYStartProperty) = y.front();
  layout_.realProperty(surfaces::kYEndProperty) = y.back();
}

void SurfaceCall::layOut(const Mesh& mesh, const Ranges& ranges) {
  const std::int64_t points = std::int64_t{block_.nx} * block_.ny;
  const std::vector<int> properties = parameterProperties(model_);
  const std::vector<double> start = startValues(model_);
  layout_ = layOutSurfaceCall(
      {.coefficientProperties = properties,
       .coefficients = start,
       .pointCount = 0,
       .nx = block_.nx,
       .ny = block_.ny,
       .xStart = ranges.xStart,
       .xEnd = ranges.xEnd,
       .yStart = ranges.yStart,
       .yEnd = ranges.yEnd,
       .x = mesh.x,
       .y = mesh.y,
       .zLength = static_cast<std::size_t>(points),
       .xAxisLength = static_cast<std::size_t>(block_.nx),
       .yAxisLength = static_cast<std::size_t>(block_.ny)});
  layout_.seal();  // the slots found below stay put from here on
  for (const int property : properties) coefficientSlots_.push_back(&layout_.realProperty(property));
}

std::int32_t SurfaceCall::sizeInit() {
  entries_.sizeInit(layout_.leanTypeArg(), nullptr, nullptr, nullptr, nullptr, nullptr,
                    layout_.intData(), nullptr);
  const std::int32_t points = layout_.integerProperty(surfaces::kPointCountProperty);
  if (points != wrappingProduct(block_.nx, block_.ny)) {
    throw std::runtime_error(model_.prefix + "SizeInit_ gave " + std::to_string(points) +
                             " points for a " + gridText(block_.nx, block_.ny));
  }
  return points;
}

std::span<const double> SurfaceCall::evaluate(std::span<const double> coefficients, void* ctxArg) {
  if (coefficients.size() != coefficientSlots_.size()) {
    throw std::invalid_argument(model_.prefix + " takes " +
                                std::to_string(coefficientSlots_.size()) + " coefficients");
  }
  for (std::size_t k = 0; k < coefficients.size(); ++k) *coefficientSlots_[k] = coefficients[k];
  checkSurfaceLayout(layout_);
  // Lookups take the lean path unless they are to be recorded.
  entries_.simul(ctxArg ? layout_.typeArg() : layout_.leanTypeArg(), nullptr, nullptr, nullptr,
                 nullptr, nullptr, layout_.realData(), layout_.resultData(), layout_.intData(), ctxArg);
  return layout_.outputArray(2);
}

}  // namespace host
