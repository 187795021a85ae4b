// A curve fitted to measured points through the module: each evaluation of
// the model is a call of <Model>Simul_ per block of at most kPointsPerCall
// abscissae (fit/PointBlocks.h) through the loader and the substitute host,
// one layout sized to a block serving every block in turn.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "fit/Fit.h"
#include "fit/PointBlocks.h"
#include "host/CurveCall.h"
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

// A curve's values at the abscissae, for a whole parameter vector, through
// one layout of a block's abscissae: where they are more than a block,
// each block's are placed in it as its turn comes, and the values are
// made a block at a time as they are read. The abscissae must outlive it.
class CurveValues {
 public:
  CurveValues(const host::ModelEntries& entries, const host::ModelSpec& model, std::span<const double> t);
  ModelValues operator()(std::span<const double> parameters);
  // The abscissae the layout holds: a block's, not all of them.
  std::size_t layoutPoints() { return call_->layout().inputArray(1).size(); }

 private:
  std::span<const double> t_;
  std::vector<PointBlock> blocks_;
  std::unique_ptr<host::CurveCall> call_;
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
