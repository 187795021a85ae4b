#include "fit/SurfaceFit.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "host/SurfaceCall.h"

namespace fit {

namespace {

// The calls of one evaluation: a block of the points each.
class SurfaceCalls {
 public:
  SurfaceCalls(const host::ModelEntries& entries, const host::ModelSpec& model, std::span<const double> x,
               std::span<const double> y)
  {
    if (x.size() < 2 || x.size() != y.size()) throw std::invalid_argument("a surface fit needs 2 points or more");
    // As many calls as the count needs, the points shared out evenly, so
    // that no block is a single point.
    const std::size_t calls = (x.size() + kPointsPerCall - 1) / kPointsPerCall;
    std::size_t first = 0;
    for (std::size_t c = 0; c < calls; ++c) {
      const std::size_t count = (x.size() - first) / (calls - c);
      const PointGrid grid = pointGrid(static_cast<std::int32_t>(count));
      host::Mesh mesh;
      mesh.x.assign(x.begin() + static_cast<std::ptrdiff_t>(first), x.begin() + static_cast<std::ptrdiff_t>(first + count));
      mesh.y.assign(y.begin() + static_cast<std::ptrdiff_t>(first), y.begin() + static_cast<std::ptrdiff_t>(first + count));
      mesh.x.resize(static_cast<std::size_t>(grid.nx) * grid.ny, mesh.x.back());
      mesh.y.resize(mesh.x.size(), mesh.y.back());
      blocks_.push_back({first, count, std::make_unique<host::SurfaceCall>(entries, model, std::move(mesh), grid.nx, grid.ny)});
      blocks_.back().call->sizeInit();
      first += count;
    }
  }

  // Each block's values where its call wrote them, without the padding.
  ModelValues evaluate(std::span<const double> coefficients) {
    ModelValues values;
    for (Block& block : blocks_) values.append(block.call->evaluate(coefficients).first(block.count));
    return values;
  }

 private:
  struct Block {
    std::size_t first, count;
    std::unique_ptr<host::SurfaceCall> call;
  };
  std::vector<Block> blocks_;
};

}  // namespace

PointGrid pointGrid(std::int32_t count) {
  // The smallest factor that leaves both counts above 1; below 4 points
  // the grid is 2 × 2, and a prime takes one padding point to be even.
  if (count < 4) return {2, 2};
  for (std::int32_t nx = 2; static_cast<std::int64_t>(nx) * nx <= count; ++nx) {
    if (count % nx == 0) return {nx, count / nx};
  }
  return {2, (count + 1) / 2};
}

FitResult fitSurface(const host::ModelEntries& entries, const host::ModelSpec& model,
                     const ScatteredPoints& points, const std::vector<FitParameter>& parameters,
                     const FitSettings& settings) {
  SurfaceCalls calls(entries, model, points.x, points.y);
  const ModelFunction viaModule = [&calls](std::span<const double> c) { return calls.evaluate(c); };
  return fitModel(viaModule, {points.z, points.sigma}, parameters, settings);
}

std::vector<double> surfaceValues(const host::ModelEntries& entries, const host::ModelSpec& model,
                                  std::span<const double> x, std::span<const double> y,
                                  std::span<const double> coefficients) {
  SurfaceCalls calls(entries, model, x, y);
  const ModelValues values = calls.evaluate(coefficients);
  std::vector<double> all;
  all.reserve(values.size());
  for (std::size_t s = 0; s < values.segments(); ++s) {
    const auto segment = values.segment(s);
    all.insert(all.end(), segment.begin(), segment.end());
  }
  return all;
}

}  // namespace fit
