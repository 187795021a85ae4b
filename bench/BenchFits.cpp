#include "bench/BenchFits.h"

#include <memory>
#include <span>
#include <vector>

#include "bench/BenchCalls.h"
#include "host/ModelCatalog.h"
#include "modelhost/CurveData.h"

namespace bench {

namespace {

std::shared_ptr<const modelhost::CurveData> builtinData(const host::ModelSpec& model) {
  return std::make_shared<const modelhost::CurveData>(modelhost::builtinCurveData(model.dataFile));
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

}  // namespace bench
