/*
 * Prepares a model call with its inputs and buffers up front, so that run() does little more than
 * make the call and can be repeated for timing. The factories at the end generate the model's
 * points and hand them to a PreparedCall: moduleCall through a call layout, referenceCall through
 * a plain loop. Both take their inputs from the same two helpers, so the two timings cover the
 * same points and parameters.
 */
#include "bench/BenchCalls.h"

#include <algorithm>
#include <array>

#include "bench/ReferenceModels.h"
#include "host/CallRecipes.h"
#include "host/ModelCatalog.h"
#include "host/SurfaceGrid.h"

namespace bench {

namespace {

struct CurveInputs {
  std::vector<double> x, t;
};

// The prefix must name a model in the catalog, since the lookup result is dereferenced at once,
// and the model must have abscissae, whose first and last set the range.
CurveInputs curveInputs(const std::string& prefix, std::int32_t n) {
  const host::ModelSpec& model = *host::findModel(prefix);
  CurveInputs inputs;
  inputs.x = host::startValues(model);
  const double first = model.abscissae.front(), last = model.abscissae.back();
  for (std::int32_t i = 0; i < n; ++i) {
    // Both ends are included: n = 5 over 0 to 8 gives 0, 2, 4, 6, 8. The product with i is formed
    // in double before the division, so no fraction is lost to integer division. A single point
    // takes the first abscissa, as n - 1 would then be a zero divisor.
    inputs.t.push_back(n > 1 ? first + (last - first) * i / (n - 1) : first);
  }
  return inputs;
}

struct SurfaceInputs {
  std::array<double, 6> c;
  std::array<double, 4> range{-1, 1, -1, 1};
  std::vector<double> xIn, yIn;
};

SurfaceInputs surfaceInputs(const std::string& prefix, std::int32_t nx, std::int32_t ny) {
  const host::ModelSpec& model = *host::findModel(prefix);
  SurfaceInputs inputs;
  const std::vector<double> start = host::startValues(model);
  // c has room for six values and no initial ones, so the catalog must supply exactly six: more
  // would write past the array and fewer would leave the rest unset.
  std::copy(start.begin(), start.end(), inputs.c.begin());
  const host::GridSpec grid{nx, ny, inputs.range[0], inputs.range[1], inputs.range[2], inputs.range[3]};
  host::Mesh mesh = host::blockMesh(grid, host::wholeGrid(grid));
  inputs.xIn = std::move(mesh.x);
  inputs.yIn = std::move(mesh.y);
  return inputs;
}

class ModuleCall : public PreparedCall {
 public:
  ModuleCall(const host::ModelEntries& entries, host::CallLayout layout, std::int64_t points,
             void* ctxArg)
      : entries_(entries), layout_(std::move(layout)), ctxArg_(ctxArg) {
    points_ = points;
    // Timed calls take the lean lookup path; a traced call needs the
    // checking host, which records.
    typeArg_ = ctxArg ? layout_.typeArg() : layout_.leanTypeArg();
    // Read from layout_, not from the constructor's parameter, which has been moved from by now.
    // The pointers are kept so that run() has no accessor to call, and they are to be used only
    // while layout_ lives in this object.
    realData_ = layout_.realData();
    resultData_ = layout_.resultData();
    intData_ = layout_.intData();
  }

  void run() override {
    entries_.simul(typeArg_, nullptr, nullptr, nullptr, nullptr, nullptr, realData_, resultData_,
                   intData_, ctxArg_);
  }

 private:
  host::ModelEntries entries_;
  host::CallLayout layout_;
  void* ctxArg_;
  void* typeArg_;
  double* realData_;
  double* resultData_;
  std::int32_t* intData_;
};

class ReferenceCurveCall : public PreparedCall {
 public:
  ReferenceCurveCall(ReferenceCurve f, CurveInputs inputs) : f_(f), inputs_(std::move(inputs)) {
    points_ = static_cast<std::int64_t>(inputs_.t.size());
    // One result per abscissa, sized here so that run() need not allocate it.
    y_.resize(inputs_.t.size());
  }
  void run() override {
    f_(inputs_.x.data(), inputs_.t.data(), y_.data(), static_cast<std::int32_t>(points_));
  }

 private:
  ReferenceCurve f_;
  CurveInputs inputs_;
  std::vector<double> y_;
};

class ReferenceSurfaceCall : public PreparedCall {
 public:
  ReferenceSurfaceCall(ReferenceSurface f, SurfaceInputs inputs, std::int32_t nx, std::int32_t ny)
      : f_(f), inputs_(std::move(inputs)), nx_(nx), ny_(ny) {
    // Widened before multiplying: 65536 by 65536 is 4294967296, which a 32-bit product could not
    // hold.
    points_ = std::int64_t{nx} * ny;
    z_.resize(static_cast<std::size_t>(points_));
    xAxis_.resize(static_cast<std::size_t>(nx));
    yAxis_.resize(static_cast<std::size_t>(ny));
  }
  void run() override {
    f_(inputs_.c.data(), inputs_.range.data(), nx_, ny_, inputs_.xIn.data(), inputs_.yIn.data(),
       z_.data(), xAxis_.data(), yAxis_.data());
  }

 private:
  ReferenceSurface f_;
  SurfaceInputs inputs_;
  std::int32_t nx_, ny_;
  std::vector<double> z_, xAxis_, yAxis_;
};

}  // namespace

bool isCurve(const std::string& prefix) {
  return host::findModel(prefix)->kind == host::ModelKind::curve;
}

std::unique_ptr<PreparedCall> moduleCall(const host::ModelModule& module, const std::string& prefix,
                                         std::int32_t nx, std::int32_t ny, void* ctxArg) {
  const host::ModelSpec& model = *host::findModel(prefix);
  const std::vector<int> properties = host::parameterProperties(model);
  if (isCurve(prefix)) {
    const CurveInputs inputs = curveInputs(prefix, nx);
    host::CallLayout layout = host::layOutCurveCall({.count = nx,
                                                     .parameterProperties = properties,
                                                     .parameters = inputs.x,
                                                     .abscissae = inputs.t,
                                                     .outputLength = static_cast<std::size_t>(nx)});
    return std::make_unique<ModuleCall>(module.entries(prefix), std::move(layout), nx, ctxArg);
  }
  const SurfaceInputs inputs = surfaceInputs(prefix, nx, ny);
  const std::int64_t points = std::int64_t{nx} * ny;
  // The mesh size is given by nx and ny, with no separate point count. The output lengths must
  // agree with it: a 32 by 32 mesh has 1024 z values and 32 values on each axis.
  host::CallLayout layout = host::layOutSurfaceCall({.coefficientProperties = properties,
                                                     .coefficients = inputs.c,
                                                     .pointCount = std::nullopt,
                                                     .nx = nx,
                                                     .ny = ny,
                                                     .xStart = inputs.range[0],
                                                     .xEnd = inputs.range[1],
                                                     .yStart = inputs.range[2],
                                                     .yEnd = inputs.range[3],
                                                     .x = inputs.xIn,
                                                     .y = inputs.yIn,
                                                     .zLength = static_cast<std::size_t>(points),
                                                     .xAxisLength = static_cast<std::size_t>(nx),
                                                     .yAxisLength = static_cast<std::size_t>(ny)});
  return std::make_unique<ModuleCall>(module.entries(prefix), std::move(layout), points, ctxArg);
}

ReferenceCurve referenceCurve(const std::string& prefix) { return referenceCurveLoop(prefix); }

// Curve loops are tried first, then surface loops. Inputs are generated only once a loop is found,
// so a model without one gets null before any inputs are built, and a caller can test for a
// reference cheaply with sizes of 1.
std::unique_ptr<PreparedCall> referenceCall(const std::string& prefix, std::int32_t nx,
                                            std::int32_t ny) {
  if (const ReferenceCurve curve = referenceCurveLoop(prefix)) {
    return std::make_unique<ReferenceCurveCall>(curve, curveInputs(prefix, nx));
  }
  if (const ReferenceSurface surface = referenceSurfaceLoop(prefix)) {
    return std::make_unique<ReferenceSurfaceCall>(surface, surfaceInputs(prefix, nx, ny), nx, ny);
  }
  return nullptr;
}

}  // namespace bench
