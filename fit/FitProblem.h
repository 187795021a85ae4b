// What the units of a fit share, inside the fit library: the problem the
// engine and the closing measurements work on (model, data, parameters,
// bounds, the count of calls against the budget) and the end point they
// measure. The functions over them live with the job they serve.
#pragma once

#include <cstddef>
#include <limits>
#include <vector>

#include <Eigen/Dense>

#include "fit/BoundTransform.h"
#include "fit/Fit.h"

namespace fit {

using Vector = Eigen::VectorXd;
using Matrix = Eigen::MatrixXd;

inline constexpr double kEpsilon = std::numeric_limits<double>::epsilon();

// What the engine and the closing measurements share: the model, the data,
// the parameters (the fixed ones in place), the bounds of the free ones, and
// the count of model calls against the budget.
struct Problem {
  const ModelFunction* model;
  const FitData* data;
  std::vector<double> weights;  // 1/σ per point; empty where every weight is 1
  std::vector<double> whole;    // every parameter, the free ones overwritten per call
  std::vector<std::size_t> free;
  std::vector<BoundTransform> transforms;  // per free parameter
  int budget;
  int evaluations = 0;
  bool budgetSpent = false;
  int rejectedNonFinite = 0;
  bool searching = true;  // false once the engine is done: no budget, raw residuals
  Vector plain{};               // y − f of the last evaluation, where weighted

  double weight(std::size_t k) const { return weights.empty() ? 1.0 : weights[k]; }
  // ||y − f|| of the last evaluation, whose weighted residuals are r.
  double plainNorm(const Vector& r) const { return weights.empty() ? r.blueNorm() : plain.blueNorm(); }
};

// The end point: the whole parameter vector, its residuals and which free
// parameters sit on a bound.
struct EndPoint {
  std::vector<double> x;
  Vector r;
  std::vector<Bound> atBound;  // per parameter
  double plainNorm = 0;  // ||y − f||, without overflow where the squares would
};

inline double squared(double value) { return value * value; }

}  // namespace fit
