// A curve fitted to measured points through the module: each evaluation of
// the model is one call of <Model>Simul_ through the loader and the
// substitute host, the abscissae laid out once.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "fit/Fit.h"
#include "host/ModelCatalog.h"
#include "host/ModuleLoader.h"

namespace fit {

// The measured points: y[i] at t[i], with standard deviation sigma[i] if
// sigma is not empty.
struct Measurements {
  std::span<const double> t;
  std::span<const double> y;
  std::span<const double> sigma{};
};

// The model's parameter names, x1, x2, ..., for the fit's messages.
std::vector<std::string> parameterNames(const host::ModelSpec& model);

// The model's parameters, free and unbounded, from the given start.
std::vector<FitParameter> freeParameters(const host::ModelSpec& model, const std::vector<double>& start);

FitResult fitCurve(const host::ModelEntries& entries, const host::ModelSpec& model,
                   const Measurements& data, const std::vector<FitParameter>& parameters,
                   const FitSettings& settings = {});
FitResult fitCurve(const host::ModelEntries& entries, const host::ModelSpec& model,
                   const Measurements& data, const std::vector<double>& start,
                   const FitSettings& settings = {});

// The same fit over any model function that fills the values at the data's
// abscissae for the given parameters; the names are for the messages.
using CurveFunction = ModelFunction;
FitResult fitCurveFunction(const CurveFunction& model, const Measurements& data,
                           const std::vector<double>& start, const std::vector<std::string>& parameterNames,
                           const FitSettings& settings = {});

}  // namespace fit
