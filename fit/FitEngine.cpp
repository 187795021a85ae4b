// The fit's side of Eigen's Levenberg-Marquardt: the residual functor it
// differentiates, its settings, and the search run one step at a time.
#include "fit/FitEngine.h"

#include <unsupported/Eigen/NonLinearOptimization>
#include <unsupported/Eigen/NumericalDiff>

#include <cmath>
#include <limits>

namespace fit {

namespace {

// The engine's settings, chosen by measurement against the exact minimisers
// (docs/accuracy.md): central differences with a step of eps^(1/3)·|x_j|
// (the step that balances truncation against rounding), and tolerances
// near the rounding of the sum of squares, so the search stops only where
// double arithmetic cannot improve it. Forward differences, or the default
// sqrt(eps) tolerances, leave 5 to 8 correct digits.
constexpr double kTolerance = 1e-15;
const double kDifferenceEpsilon = std::cbrt(kEpsilon) * std::cbrt(kEpsilon);

// A residual vector so large that the engine rejects the trial point as a
// failed step (its sum of squares is far above any finite one), yet finite,
// so the step-bound arithmetic stays well defined.
constexpr double kRejectedResidual = 1e100;

// The residuals as Eigen's Levenberg-Marquardt and NumericalDiff ask for
// them, over the free parameters' internal values.
struct ResidualFunctor {
  using Scalar = double;
  using InputType = Vector;
  using ValueType = Vector;
  using JacobianType = Matrix;
  enum { InputsAtCompileTime = Eigen::Dynamic, ValuesAtCompileTime = Eigen::Dynamic };

  Problem* problem = nullptr;

  int values() const { return static_cast<int>(problem->data->y.size()); }

  int operator()(const Vector& u, Vector& r) const {
    const std::vector<double>& x = wholeFromInternal(*problem, u);
    if (!problem->searching) {
      residualsAt(*problem, x, r);
      return 0;
    }
    if (problem->evaluations >= problem->budget) {
      problem->budgetSpent = true;
      return -1;  // the engine stops at its best point so far
    }
    // A trial point where the model overflows is a step too far, not the
    // end of the fit.
    if (!residualsAt(*problem, x, r)) {
      ++problem->rejectedNonFinite;
      r.setConstant(kRejectedResidual);
    }
    return 0;
  }
};

using Differences = Eigen::NumericalDiff<ResidualFunctor, Eigen::Central>;

}  // namespace

bool residualsAt(Problem& problem, std::span<const double> x, Vector& r) {
  const ModelValues f = (*problem.model)(x);
  ++problem.evaluations;
  bool finite = true;
  problem.plain.resize(r.size());
  std::size_t k = 0;
  for (std::size_t s = 0; s < f.segments(); ++s) {
    for (const double value : f.segment(s)) {
      const double difference = problem.data->y[k] - value;
      problem.plain[static_cast<Eigen::Index>(k)] = difference;
      r[static_cast<Eigen::Index>(k)] = difference * problem.weights[k];
      finite = finite && std::isfinite(r[static_cast<Eigen::Index>(k)]);
      ++k;
    }
  }
  return finite;
}

std::vector<double>& wholeFromInternal(Problem& problem, const Vector& u) {
  for (std::size_t j = 0; j < problem.free.size(); ++j) {
    problem.whole[problem.free[j]] = problem.transforms[j].external(u[static_cast<Eigen::Index>(j)]);
  }
  return problem.whole;
}

int runEngine(Problem& problem, Vector& u) {
  Differences differences(ResidualFunctor{&problem}, kDifferenceEpsilon);
  Eigen::LevenbergMarquardt<Differences> engine(differences);
  engine.parameters.ftol = kTolerance;
  engine.parameters.xtol = kTolerance;
  engine.parameters.gtol = 0;
  engine.parameters.maxfev = std::numeric_limits<int>::max();  // the functor keeps the budget
  Eigen::LevenbergMarquardtSpace::Status status = engine.minimizeInit(u);
  if (status != Eigen::LevenbergMarquardtSpace::NotStarted) return static_cast<int>(status);
  do {
    status = engine.minimizeOneStep(u);
  } while (status == Eigen::LevenbergMarquardtSpace::Running);
  return static_cast<int>(status);
}

std::pair<std::vector<double>, double> searchFrom(Problem& problem, std::vector<double> x, int budget) {
  Vector u(static_cast<Eigen::Index>(problem.free.size()));
  for (std::size_t c = 0; c < problem.free.size(); ++c) {
    u[static_cast<Eigen::Index>(c)] = problem.transforms[c].internal(x[problem.free[c]]);
  }
  const int savedBudget = problem.budget;
  const bool savedSpent = problem.budgetSpent;
  problem.whole = x;
  problem.budget = problem.evaluations + budget;
  problem.searching = true;
  runEngine(problem, u);
  problem.searching = false;
  problem.budget = savedBudget;
  problem.budgetSpent = savedSpent;
  std::vector<double> ended = wholeFromInternal(problem, u);
  Vector r(static_cast<Eigen::Index>(problem.data->y.size()));
  const bool finite = residualsAt(problem, ended, r);
  return {ended, finite ? squared(r.blueNorm()) : std::numeric_limits<double>::infinity()};
}

}  // namespace fit
