#include "fit/CurveFit.h"

#include <algorithm>
#include <stdexcept>

#include "curves/CurveProperties.h"

namespace fit {

CurveValues::CurveValues(const host::ModelEntries& entries, const host::ModelSpec& model, std::span<const double> t)
    : t_(t), blocks_(pointBlocks(t.size())) {
  if (blocks_.empty()) blocks_.push_back({0, 0});
  // Laid out over the longest block, the last.
  const PointBlock& longest = blocks_.back();
  call_ = std::make_unique<host::CurveCall>(entries, model, t.subspan(longest.first, longest.count));
  call_->sizeInit();
}

ModelValues CurveValues::operator()(std::span<const double> parameters) {
  if (blocks_.size() == 1) return call_->evaluate(parameters);
  return {blocks_.size(), t_.size(),
          [this, x = std::vector<double>(parameters.begin(), parameters.end())](std::size_t k) {
            const PointBlock& block = blocks_[k];
            host::CallLayout& layout = call_->layout();
            const std::span<const double> t = t_.subspan(block.first, block.count);
            std::copy(t.begin(), t.end(), layout.inputArray(1).begin());
            layout.integerProperty(curves::kPointCountProperty) = static_cast<std::int32_t>(block.count);
            return call_->evaluate(x).first(block.count);
          }};
}

std::vector<std::string> parameterNames(const host::ModelSpec& model) {
  std::vector<std::string> names;
  names.reserve(model.parameters.size());
  for (const host::ParameterSpec& parameter : model.parameters) names.push_back(parameter.name);
  return names;
}

std::vector<FitParameter> freeParameters(const host::ModelSpec& model, const std::vector<double>& start) {
  std::vector<FitParameter> parameters;
  parameters.reserve(start.size());
  for (std::size_t j = 0; j < start.size(); ++j) parameters.push_back({model.parameters[j].name, start[j]});
  return parameters;
}

FitResult fitCurve(const host::ModelEntries& entries, const host::ModelSpec& model,
                   const Measurements& data, const std::vector<FitParameter>& parameters,
                   const FitSettings& settings) {
  CurveValues values(entries, model, data.t);
  const ModelFunction viaModule = [&values](std::span<const double> x) { return values(x); };
  return fitModel(viaModule, {data.y, data.sigma}, parameters, settings);
}

FitResult fitCurve(const host::ModelEntries& entries, const host::ModelSpec& model,
                   const Measurements& data, const std::vector<double>& start,
                   const FitSettings& settings) {
  return fitCurve(entries, model, data, freeParameters(model, start), settings);
}

FitResult fitCurveFunction(const CurveFunction& model, const Measurements& data,
                           const std::vector<double>& start, const std::vector<std::string>& parameterNames,
                           const FitSettings& settings) {
  std::vector<FitParameter> parameters;
  for (std::size_t j = 0; j < start.size(); ++j) parameters.push_back({parameterNames[j], start[j]});
  return fitModel(model, {data.y, data.sigma}, parameters, settings);
}

}  // namespace fit
