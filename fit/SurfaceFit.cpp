#include "fit/SurfaceFit.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "fit/PointBlocks.h"
#include "host/SurfaceCall.h"

namespace fit {

namespace {

// The calls of one evaluation, a block of the points each, through one
// layout for each grid the blocks are laid out as (the blocks differ by a
// point at most, so one or two): the layout is sized to a block, and each
// block's points are placed in it as its turn comes.
class SurfaceCalls {
 public:
  SurfaceCalls(const host::ModelEntries& entries, const host::ModelSpec& model, std::span<const double> x,
               std::span<const double> y)
      : x_(x), y_(y) {
    if (x.size() < 2 || x.size() != y.size()) throw std::invalid_argument("a surface fit needs 2 points or more");
    for (const PointBlock& block : pointBlocks(x.size())) {
      const PointGrid grid = pointGrid(static_cast<std::int32_t>(block.count));
      std::size_t shape = 0;
      while (shape < shapes_.size() && (shapes_[shape].nx != grid.nx || shapes_[shape].ny != grid.ny)) ++shape;
      if (shape == shapes_.size()) {
        host::Mesh mesh;
        mesh.x.assign(x.begin() + static_cast<std::ptrdiff_t>(block.first),
                      x.begin() + static_cast<std::ptrdiff_t>(block.first + block.count));
        mesh.y.assign(y.begin() + static_cast<std::ptrdiff_t>(block.first),
                      y.begin() + static_cast<std::ptrdiff_t>(block.first + block.count));
        mesh.x.resize(static_cast<std::size_t>(grid.nx) * grid.ny, mesh.x.back());
        mesh.y.resize(mesh.x.size(), mesh.y.back());
        shapes_.push_back({grid.nx, grid.ny, std::make_unique<host::SurfaceCall>(entries, model, mesh, grid.nx, grid.ny)});
        shapes_.back().call->sizeInit();
      }
      blocks_.push_back({block, shape});
    }
  }

  // Each block's values where its call wrote them, without the padding,
  // a block at a time as they are read.
  ModelValues evaluate(std::span<const double> coefficients) {
    return {blocks_.size(), x_.size(),
            [this, c = std::vector<double>(coefficients.begin(), coefficients.end())](std::size_t k) {
              const Block& block = blocks_[k];
              host::SurfaceCall& call = *shapes_[block.shape].call;
              call.placePoints(x_.subspan(block.points.first, block.points.count),
                               y_.subspan(block.points.first, block.points.count));
              return call.evaluate(c).first(block.points.count);
            }};
  }

 private:
  struct Shape {
    std::int32_t nx, ny;
    std::unique_ptr<host::SurfaceCall> call;
  };
  struct Block {
    PointBlock points;
    std::size_t shape;
  };
  std::span<const double> x_, y_;
  std::vector<Shape> shapes_;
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
