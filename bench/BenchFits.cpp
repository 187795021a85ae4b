#include "bench/BenchFits.h"

#include <memory>
#include <sstream>
#include <span>
#include <vector>

#include "bench/BenchCalls.h"
#include "host/ModelCatalog.h"
#include "fit/Profile.h"
#include "fit/SurfaceFit.h"
#include "host/CurveCall.h"
#include "input/CurveData.h"
#include "input/SurfaceData.h"

namespace bench {

namespace {

std::shared_ptr<const input::CurveData> builtinData(const host::ModelSpec& model) {
  return std::make_shared<const input::CurveData>(input::builtinCurveData(model.dataFile));
}

}  // namespace

Fit moduleFit(const host::ModelModule& module, const std::string& prefix) {
  const host::ModelSpec& model = *host::findModel(prefix);
  const auto data = builtinData(model);
  const host::ModelEntries entries = module.entries(prefix);
  const std::vector<double> start = host::startValues(model);
  return [&model, data, entries, start] {
    return fit::fitCurve(entries, model, {data->t, data->y}, start);
  };
}

ProfiledFit moduleProfiledFit(const host::ModelModule& module, const std::string& prefix) {
  const host::ModelSpec& model = *host::findModel(prefix);
  const auto data = builtinData(model);
  const host::ModelEntries entries = module.entries(prefix);
  const std::vector<fit::FitParameter> parameters = fit::freeParameters(model, host::startValues(model));
  return [&model, data, entries, parameters] {
    // One layout of the abscissae for the fit and every refit, as the
    // program lays it out.
    host::CurveCall call(entries, model, data->t);
    call.sizeInit();
    const fit::ModelFunction viaModule = [&call](std::span<const double> x) { return call.evaluate(x); };
    const fit::FitData fitData{data->y};
    const fit::FitResult best = fit::fitModel(viaModule, fitData, parameters);
    const fit::Profile profile = fit::profileIntervals(viaModule, fitData, parameters, best, 0.95);
    return profile.refits;
  };
}

Fit referenceFit(const std::string& prefix) {
  const host::ModelSpec& model = *host::findModel(prefix);
  const auto data = builtinData(model);
  const std::vector<double> start = host::startValues(model);
  // The values' buffer is the caller's own and outlives the fits, as a
  // direct user's would.
  auto y = std::make_shared<std::vector<double>>(data->t.size());
  const fit::CurveFunction direct = [data, y, reference = referenceCurve(prefix)](
                                             std::span<const double> x) {
    reference(x.data(), data->t.data(), y->data(), static_cast<std::int32_t>(y->size()));
    return std::span<const double>(*y);
  };
  const std::vector<std::string> names = fit::parameterNames(model);
  return [data, start, direct, names] {
    return fit::fitCurveFunction(direct, {data->t, data->y}, start, names);
  };
}

namespace {

std::shared_ptr<const input::SurfaceData> surfaceData(const std::string& path) {
  std::istringstream none;
  return std::make_shared<const input::SurfaceData>(input::readSurfaceData(path, none));
}

std::vector<fit::FitParameter> surfaceParameters(const host::ModelSpec& model) {
  return fit::freeParameters(model, host::startValues(model));
}

}  // namespace

Fit moduleSurfaceFit(const host::ModelModule& module, const std::string& prefix, const std::string& path) {
  const host::ModelSpec& model = *host::findModel(prefix);
  const auto data = surfaceData(path);
  const host::ModelEntries entries = module.entries(prefix);
  return [&model, data, entries] {
    return fit::fitSurface(entries, model, {data->x, data->y, data->z}, surfaceParameters(model));
  };
}

Fit referenceSurfaceFit(const std::string& prefix, const std::string& path) {
  const host::ModelSpec& model = *host::findModel(prefix);
  const auto data = surfaceData(path);
  // The plain loop over every point at once, as a direct user's code
  // would run it: a 2 × m/2 "grid", so that it reads both coordinates of
  // every point (the benchmark's point counts are even).
  const std::int32_t nx = 2, ny = static_cast<std::int32_t>(data->x.size() / 2);
  auto z = std::make_shared<std::vector<double>>(data->x.size());
  auto axes = std::make_shared<std::vector<double>>(static_cast<std::size_t>(nx + ny));
  const ReferenceSurface loop = referenceSurfaceLoop(prefix);
  const fit::ModelFunction direct = [data, z, axes, loop, nx, ny](std::span<const double> c) {
    const double range[] = {data->x.front(), data->x.back(), data->y.front(), data->y.front()};
    loop(c.data(), range, nx, ny, data->x.data(), data->y.data(), z->data(), axes->data(), axes->data() + nx);
    return std::span<const double>(*z);
  };
  return [&model, data, direct] { return fit::fitModel(direct, {data->z}, surfaceParameters(model)); };
}

}  // namespace bench
