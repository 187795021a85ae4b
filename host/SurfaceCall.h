// One surface model's call on a full mesh, laid out once as a host lays it
// out: input arrays 2 and 3 carry every point's coordinates (x varying
// fastest), output array 2 has room for a value per point, variable arrays
// 1 and 2 for the axes. Sized by the model's own sizing entry, then
// evaluated as often as needed with the coefficients changing.
//
// The call may cover one block of a larger grid, so that a large grid can
// go through the module a bounded piece at a time: the block's mesh holds
// the coordinates its points have in the whole grid, and its ranges run
// from its first to its last point (to the grid's end where it reaches it).
// Each value then equals the one a call over the whole grid gives; the
// axes are the block's own.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "host/CallLayout.h"
#include "host/ModelCatalog.h"
#include "host/ModuleLoader.h"
#include "host/SurfaceGrid.h"

namespace host {

class SurfaceCall {
 public:
  // The whole grid, or a block of it: at least one point each way, inside
  // the grid, nx·ny within 32 bits; std::invalid_argument otherwise.
  SurfaceCall(const ModelEntries& entries, const ModelSpec& model, const GridSpec& grid);
  SurfaceCall(const ModelEntries& entries, const ModelSpec& model, const GridSpec& grid,
              const GridBlock& block);
  // Scattered points as an nx × ny grid's points: their coordinates in
  // input arrays 2 and 3 (nx·ny of each, nx and ny above 1 so the model
  // reads both), the ranges from the first point to the last.
  SurfaceCall(const ModelEntries& entries, const ModelSpec& model, const Mesh& points, std::int32_t nx,
              std::int32_t ny);

  // Other scattered points in the same layout, so that one layout serves
  // the blocks of many points in turn: at most nx·ny of them, the rest of
  // the layout's points repeats of the last (whose values are to be left
  // out), the ranges again from the first point to the last.
  // std::invalid_argument for no points, more than the layout holds, or
  // x and y of different lengths.
  void placePoints(std::span<const double> x, std::span<const double> y);

  // Runs <Model>SizeInit_ on the layout's nx and ny and returns the point
  // count it stored; std::runtime_error when that is not nx·ny.
  std::int32_t sizeInit();

  // Places the coefficients (in the model's order), calls <Model>Simul_
  // once and returns output array 2. Without a ctxArg the lookups take the
  // lean path; with a LookupRecorder's they are recorded. Throws
  // LayoutError, before the call, if the layout no longer fits the counts.
  std::span<const double> evaluate(std::span<const double> coefficients, void* ctxArg = nullptr);

  // Each point's coordinates, as the layout holds them (input arrays 2 and
  // 3), no copy of their own beside them.
  struct MeshView {
    std::span<const double> x, y;
  };
  MeshView mesh() { return {layout_.inputArray(2), layout_.inputArray(3)}; }
  std::span<const double> xAxis() { return layout_.variableArray(1); }
  std::span<const double> yAxis() { return layout_.variableArray(2); }
  CallLayout& layout() { return layout_; }

 private:
  struct Ranges {
    double xStart, xEnd, yStart, yEnd;
  };
  void layOut(const Mesh& mesh, const Ranges& ranges);

  ModelEntries entries_;
  const ModelSpec& model_;
  GridBlock block_;
  CallLayout layout_;
  std::vector<double*> coefficientSlots_;
};

}  // namespace host
