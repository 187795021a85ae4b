// The fit's side of the Levenberg-Marquardt engine (Eigen's, in fit/LeanLevenbergMarquardt.h): the residual functor it
// differentiates, its settings, and the search run one step at a time. The search against bounds that drives it is
// fit/BoundedSearch.cpp.
#include "fit/FitEngine.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "fit/LeanLevenbergMarquardt.h"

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

// The residuals as the engine and its central differences ask for
// them, over the free parameters' internal values: all of them, or those
// listed in `moving`, the others held where problem.whole has them.
struct ResidualFunctor {
  using Scalar = double;
  using InputType = Vector;
  using ValueType = Vector;
  using JacobianType = Matrix;
  enum { InputsAtCompileTime = Eigen::Dynamic, ValuesAtCompileTime = Eigen::Dynamic };

  Problem* problem = nullptr;
  const std::vector<std::size_t>* moving = nullptr;

  int values() const { return static_cast<int>(problem->data->y.size()); }

  // r: a vector, or the engine's Jacobian column it takes the forward
  // residuals into.
  int operator()(const Vector& u, Eigen::Ref<Vector> r) const {
    const std::vector<double>& x = moving ? wholeFromMoving(u) : wholeFromInternal(*problem, u);
    if (!problem->searching) {
      residualsAt(*problem, x, r);
      return 0;
    }
    if (problem->evaluations >= problem->budget) {
      problem->budgetSpent = true;
      return -1;  // the engine stops at its best point so far
    }
    // A trial point beyond a wall is a step too far, as is one where the
    // model overflows; neither is the end of the fit.
    if (!withinWalls(x)) {
      r.setConstant(kRejectedResidual);
      return 0;
    }
    if (!residualsAt(*problem, x, r)) {
      ++problem->rejectedNonFinite;
      r.setConstant(kRejectedResidual);
    }
    return 0;
  }

  const std::vector<double>& wholeFromMoving(const Vector& u) const {
    for (std::size_t k = 0; k < moving->size(); ++k) {
      const std::size_t c = (*moving)[k];
      problem->whole[problem->free[c]] = problem->transforms[c].external(u[static_cast<Eigen::Index>(k)]);
    }
    return problem->whole;
  }

  bool withinWalls(const std::vector<double>& x) const {
    for (std::size_t c = 0; c < problem->free.size(); ++c) {
      if (!problem->transforms[c].withinWalls(x[problem->free[c]])) return false;
    }
    return true;
  }
};

}  // namespace

namespace {

// x − x is +0 for a finite x and NaN for an infinity or a NaN, so the OR of
// its bits over the points is 0 exactly when all are finite: an integer
// OR the compiler vectorises along with the residuals' loop, where a
// short-circuit test per point (or a sum, whose order it may not change)
// keeps the loop one point at a time.
inline std::uint64_t nonFiniteBits(double value) { return std::bit_cast<std::uint64_t>(value - value); }

}  // namespace

bool residualsAt(Problem& problem, std::span<const double> x, Eigen::Ref<Vector> r) {
  const ModelValues f = (*problem.model)(x);
  ++problem.evaluations;
  const bool weighted = !problem.weights.empty();
  if (weighted) problem.plain.resize(r.size());
  const double* y = problem.data->y.data();
  const double* w = problem.weights.data();
  double* residual = r.data();
  double* plain = problem.plain.data();
  // Each segment's loop over plain arrays, so that it vectorises; without
  // weights r is y − f, nothing multiplied by 1 nor stored twice.
  std::uint64_t nonFinite = 0;
  std::size_t k = 0;
  for (std::size_t s = 0; s < f.segments(); ++s) {
    const std::span<const double> values = f.segment(s);
    const double* v = values.data();
    const std::size_t count = values.size();
    if (weighted) {
      for (std::size_t i = 0; i < count; ++i) {
        const double difference = y[k + i] - v[i];
        const double weightedDifference = difference * w[k + i];
        plain[k + i] = difference;
        residual[k + i] = weightedDifference;
        nonFinite |= nonFiniteBits(weightedDifference);
      }
    } else {
      for (std::size_t i = 0; i < count; ++i) {
        const double difference = y[k + i] - v[i];
        residual[k + i] = difference;
        nonFinite |= nonFiniteBits(difference);
      }
    }
    k += count;
  }
  return nonFinite == 0;
}

std::vector<double>& wholeFromInternal(Problem& problem, const Vector& u) {
  for (std::size_t j = 0; j < problem.free.size(); ++j) {
    problem.whole[problem.free[j]] = problem.transforms[j].external(u[static_cast<Eigen::Index>(j)]);
  }
  return problem.whole;
}

int runSteps(Problem& problem, Vector& u, const std::vector<std::size_t>* moving,
             const std::function<bool(const Vector&)>& stop) {
  ResidualFunctor residuals{&problem, moving};
  LeanLevenbergMarquardt<ResidualFunctor> engine(residuals);
  engine.parameters.epsfcn = kDifferenceEpsilon;
  engine.parameters.ftol = kTolerance;
  engine.parameters.xtol = kTolerance;
  engine.parameters.gtol = 0;
  engine.parameters.maxfev = std::numeric_limits<int>::max();  // the functor keeps the budget
  Eigen::LevenbergMarquardtSpace::Status status = engine.minimizeInit(u);
  if (status != Eigen::LevenbergMarquardtSpace::NotStarted) return static_cast<int>(status);
  do {
    status = engine.minimizeOneStep(u);
  } while (status == Eigen::LevenbergMarquardtSpace::Running && !stop(u));
  return static_cast<int>(status);
}

int runEngine(Problem& problem, Vector& u) {
  return runSteps(problem, u, nullptr, [](const Vector&) { return false; });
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
