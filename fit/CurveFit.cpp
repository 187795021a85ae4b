#include "fit/CurveFit.h"

#include "host/CurveCall.h"

namespace fit {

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
  host::CurveCall call(entries, model, data.t);
  call.sizeInit();
  const ModelFunction viaModule = [&call](std::span<const double> x) { return call.evaluate(x); };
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
