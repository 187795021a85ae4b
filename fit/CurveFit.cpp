#include "fit/CurveFit.h"

#include <unsupported/Eigen/NonLinearOptimization>
#include <unsupported/Eigen/NumericalDiff>

#include <cmath>
#include <limits>
#include <utility>

#include "host/CurveCall.h"
#include "fit/FitVerdict.h"

namespace fit {

namespace {

using Vector = Eigen::VectorXd;
using Matrix = Eigen::MatrixXd;
using Status = Eigen::LevenbergMarquardtSpace::Status;

// The engine's settings, chosen by measurement against the exact minimisers
// (README, "Accuracy"): central differences with a step of eps^(1/3)·|x_j|
// (the step that balances truncation against rounding), and tolerances
// near the rounding of the sum of squares, so the fit stops only where
// double arithmetic cannot improve it. Forward differences, or the default
// sqrt(eps) tolerances, leave 5 to 8 correct digits.
constexpr double kTolerance = 1e-15;
const double kDifferenceEpsilon =
    std::cbrt(std::numeric_limits<double>::epsilon()) * std::cbrt(std::numeric_limits<double>::epsilon());

// A residual vector so large that the engine rejects the trial point as a
// failed step (its sum of squares is far above any finite one), yet finite,
// so the step-bound arithmetic stays well defined.
constexpr double kRejectedResidual = 1e100;

// What the engine and the closing measurements share: the model, the data,
// and the count of model calls against the budget.
struct Problem {
  const CurveFunction* model;
  const Measurements* data;
  int budget;
  int evaluations = 0;
  bool budgetSpent = false;
  int rejectedNonFinite = 0;
  bool searching = true;  // false once the engine is done: no budget, raw residuals
};

// r_i = y_i − model(t_i), from one call of the model's evaluation entry.
// Returns whether every residual is finite.
bool residuals(Problem& problem, const Vector& x, Vector& r) {
  const auto y = (*problem.model)(std::span<const double>(x.data(), static_cast<std::size_t>(x.size())));
  ++problem.evaluations;
  bool finite = true;
  for (Eigen::Index i = 0; i < r.size(); ++i) {
    r[i] = problem.data->y[static_cast<std::size_t>(i)] - y[static_cast<std::size_t>(i)];
    finite = finite && std::isfinite(r[i]);
  }
  return finite;
}

// The residuals as Eigen's Levenberg-Marquardt and NumericalDiff ask for them.
struct ResidualFunctor {
  using Scalar = double;
  using InputType = Vector;
  using ValueType = Vector;
  using JacobianType = Matrix;
  enum { InputsAtCompileTime = Eigen::Dynamic, ValuesAtCompileTime = Eigen::Dynamic };

  Problem* problem = nullptr;

  int values() const { return static_cast<int>(problem->data->y.size()); }

  int operator()(const Vector& x, Vector& r) const {
    if (!problem->searching) {
      residuals(*problem, x, r);
      return 0;
    }
    if (problem->evaluations >= problem->budget) {
      problem->budgetSpent = true;
      return -1;  // the engine stops at its best point so far
    }
    // A trial point where the model overflows is a step too far, not the
    // end of the fit.
    if (!residuals(*problem, x, r)) {
      ++problem->rejectedNonFinite;
      r.setConstant(kRejectedResidual);
    }
    return 0;
  }
};

using Differences = Eigen::NumericalDiff<ResidualFunctor, Eigen::Central>;

// Runs the engine from x until it stops; x is left at the best point found.
Status runEngine(Problem& problem, Vector& x) {
  Differences differences(ResidualFunctor{&problem}, kDifferenceEpsilon);
  Eigen::LevenbergMarquardt<Differences> engine(differences);
  engine.parameters.ftol = kTolerance;
  engine.parameters.xtol = kTolerance;
  engine.parameters.gtol = 0;
  engine.parameters.maxfev = std::numeric_limits<int>::max();  // the functor keeps the budget
  Status status = engine.minimizeInit(x);
  if (status != Eigen::LevenbergMarquardtSpace::NotStarted) return status;
  do {
    status = engine.minimizeOneStep(x);
  } while (status == Eigen::LevenbergMarquardtSpace::Running);
  return status;
}

double sumOfSquares(Problem& problem, const Vector& x, Eigen::Index m) {
  Vector r(m);
  residuals(problem, x, r);
  return r.squaredNorm();
}

// What the verdict needs to know about the point the engine stopped at.
void measureEnd(Problem& problem, const Vector& x, const Vector& r, FitEvidence& evidence) {
  const auto n = x.size();
  const auto m = r.size();
  Matrix jacobian(m, n);
  Differences(ResidualFunctor{&problem}, kDifferenceEpsilon).df(x, jacobian);

  evidence.zeroColumn.assign(static_cast<std::size_t>(n), false);
  evidence.gradientCosine = 0;
  // Residuals at the rounding level of the data are an exact fit; their
  // direction is noise, so the cosine says nothing there.
  const double residualNorm = r.norm();
  const double dataNorm = Eigen::Map<const Vector>(problem.data->y.data(), r.size()).norm();
  const bool exactFit = residualNorm <= 64 * std::numeric_limits<double>::epsilon() * dataNorm;
  for (Eigen::Index j = 0; j < n; ++j) {
    const double columnNorm = jacobian.col(j).norm();
    evidence.zeroColumn[static_cast<std::size_t>(j)] = columnNorm == 0;
    if (columnNorm == 0 || exactFit) continue;
    const double cosine = std::fabs(jacobian.col(j).dot(r)) / (columnNorm * residualNorm);
    // NaN stays NaN through max, so a non-finite Jacobian is never stationary.
    evidence.gradientCosine = std::isnan(cosine) || std::isnan(evidence.gradientCosine)
                                  ? std::numeric_limits<double>::quiet_NaN()
                                  : std::max(evidence.gradientCosine, cosine);
  }

  evidence.grewLarge.assign(static_cast<std::size_t>(n), false);
  Vector farther = x;
  bool anyLarge = false;
  for (Eigen::Index j = 0; j < n; ++j) {
    const double scale = std::max(std::fabs(evidence.start[static_cast<std::size_t>(j)]), 1.0);
    if (std::fabs(x[j]) > kRunawayGrowth * scale) {
      evidence.grewLarge[static_cast<std::size_t>(j)] = anyLarge = true;
      farther[j] = 10 * x[j];
    }
  }
  if (anyLarge) {
    const double fartherSum = sumOfSquares(problem, farther, m);
    evidence.fartherIsNoWorse = fartherSum <= evidence.finalSumOfSquares * (1 + 1e-6);
  }
}

}  // namespace

std::vector<std::string> parameterNames(const host::ModelSpec& model) {
  std::vector<std::string> names;
  names.reserve(model.parameters.size());
  for (const host::ParameterSpec& parameter : model.parameters) names.push_back(parameter.name);
  return names;
}

FitResult fitCurve(const host::ModelEntries& entries, const host::ModelSpec& model,
                   const Measurements& data, const std::vector<double>& start,
                   const FitSettings& settings) {
  host::CurveCall call(entries, model, data.t);
  call.sizeInit();
  const CurveFunction viaModule = [&call](std::span<const double> x) { return call.evaluate(x); };
  return fitCurveFunction(viaModule, data, start, parameterNames(model), settings);
}

FitResult fitCurveFunction(const CurveFunction& model, const Measurements& data,
                           const std::vector<double>& start,
                           std::vector<std::string> parameterNames,
                           const FitSettings& settings) {
  const auto m = static_cast<Eigen::Index>(data.t.size());
  const auto n = static_cast<Eigen::Index>(start.size());
  const int budget =
      settings.budget > 0 ? settings.budget : kEvaluationsPerParameter * static_cast<int>(n);
  Problem problem{&model, &data, budget};

  FitResult result;
  result.start = start;
  result.budget = budget;
  FitEvidence evidence;
  evidence.names = std::move(parameterNames);
  evidence.start = start;
  evidence.budget = budget;

  Vector x = Eigen::Map<const Vector>(start.data(), n);
  Vector r(m);
  const bool startFinite = residuals(problem, x, r);
  result.initialNorm = r.norm();
  evidence.initialSumOfSquares = startFinite ? r.squaredNorm() : std::numeric_limits<double>::infinity();

  if (startFinite) result.status = static_cast<int>(runEngine(problem, x));
  problem.searching = false;

  // The reported norm is that of the parameters reported, evaluated anew.
  residuals(problem, x, r);
  result.fitted.assign(x.data(), x.data() + n);
  result.finalNorm = r.norm();
  evidence.fitted = result.fitted;
  evidence.finalSumOfSquares = r.squaredNorm();
  evidence.budgetSpent = problem.budgetSpent;
  evidence.rejectedNonFinite = problem.rejectedNonFinite;
  if (startFinite) measureEnd(problem, x, r, evidence);

  const Verdict verdict = judgeFit(evidence);
  result.verdict = verdict.kind;
  result.message = verdict.message;
  result.converged = verdict.kind == FitVerdict::minimum;
  result.evaluations = problem.evaluations;
  return result;
}

}  // namespace fit
