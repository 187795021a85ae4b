// A surface fitted to scattered points through the module. Each evaluation
// of the model is a call of <Model>Simul_ per block of at most
// kPointsPerCall points (fit/PointBlocks.h), laid out as a host lays out a grid: the block's points as an
// nx × ny grid's points (nx and ny above 1, so the model reads every
// coordinate from input arrays 2 and 3), a count that does not factor so
// padded with repeats of the block's last point, whose values are left out.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "fit/Fit.h"
#include "fit/PointBlocks.h"
#include "host/ModelCatalog.h"
#include "host/ModuleLoader.h"

namespace fit {

// z[i] measured at (x[i], y[i]), with standard deviation sigma[i] if sigma
// is not empty.
struct ScatteredPoints {
  std::span<const double> x, y, z;
  std::span<const double> sigma{};
};

// How count points are laid out as a grid: nx × ny ≥ count, nx and ny
// above 1, with nx·ny − count padding points (none where count factors so;
// one for a prime, up to two below 4 points).
struct PointGrid {
  std::int32_t nx, ny;
};
PointGrid pointGrid(std::int32_t count);

FitResult fitSurface(const host::ModelEntries& entries, const host::ModelSpec& model,
                     const ScatteredPoints& points, const std::vector<FitParameter>& parameters,
                     const FitSettings& settings = {});

// The values of the model at the points for the given coefficients, through
// the same calls.
std::vector<double> surfaceValues(const host::ModelEntries& entries, const host::ModelSpec& model,
                                  std::span<const double> x, std::span<const double> y,
                                  std::span<const double> coefficients);

}  // namespace fit
