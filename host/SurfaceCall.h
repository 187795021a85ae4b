// Sizing and evaluating a surface model on a full nx × ny mesh, as a host
// lays the call out: the sizing entry is asked for the point count, then
// input arrays 2 and 3 carry every point's coordinates (x varying fastest).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "host/CallLayout.h"
#include "host/ModelCatalog.h"
#include "host/ModuleLoader.h"

namespace host {

struct GridSpec {
  std::int32_t nx;
  std::int32_t ny;
  double xStart, xEnd;
  double yStart, yEnd;
};

struct GridValues {
  std::vector<double> x, y;  // coordinates of each point, as passed in
  std::vector<double> z;     // output array 2
  std::vector<double> xAxis, yAxis;
};

// Element i of an axis of n points: i·((end − start)/(n − 1)) + start, the
// rule the module uses for the axes it writes; a single point sits at start.
double axisValue(std::int32_t i, std::int32_t n, double start, double end);

// Runs <Model>SizeInit_ on nx and ny and returns the point count it stores.
std::int32_t surfacePointCount(const ModelEntries& entries, std::int32_t nx, std::int32_t ny);

// Lays out a call for the mesh (pointCount points, nx, ny >= 1), runs
// <Model>Simul_ and returns what it wrote.
GridValues evaluateSurface(const ModelEntries& entries, const ModelSpec& model,
                           std::span<const double> coefficients, const GridSpec& grid,
                           std::int32_t pointCount);

// A rectangle of a grid's points: columns column .. column + nx − 1 and
// rows row .. row + ny − 1.
struct GridBlock {
  std::int32_t column, row;
  std::int32_t nx, ny;
};

// Evaluates one block of the grid as a call of its own, so that a large
// grid can be evaluated a bounded piece at a time: the block's mesh
// (pointCount points, as the sizing entry gave for its nx and ny) carries
// the coordinates the points have in the whole grid, its ranges run from
// its first to its last point. Each z equals the one a call over the whole
// grid gives; the axes are the block's own.
GridValues evaluateSurfaceBlock(const ModelEntries& entries, const ModelSpec& model,
                                std::span<const double> coefficients, const GridSpec& grid,
                                const GridBlock& block, std::int32_t pointCount);

}  // namespace host
