// fitModel: the assembly of a fit from its units. It sets up the problem,
// runs the engine, refines the end it reaches, has that end diagnosed and
// judged, and gathers the result with the uncertainties there.
#include "fit/Fit.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fit/BoundTransform.h"
#include "fit/BoundedSearch.h"
#include "fit/EndDiagnosis.h"
#include "fit/EndRefinement.h"
#include "fit/FitEngine.h"
#include "fit/FitProblem.h"
#include "fit/FitVerdict.h"
#include "fit/Uncertainty.h"

namespace fit {

FitResult fitModel(const ModelFunction& model, const FitData& data,
                   const std::vector<FitParameter>& parameters, const FitSettings& settings) {
  const auto m = static_cast<Eigen::Index>(data.y.size());
  const std::size_t n = parameters.size();
  Problem problem{&model, &data, {}, {}, {}, {}, 0};
  // The search works in units of the largest sigma: weights σ_max/σ_i, so
  // that a sigma common to every point gives weights of exactly 1 and the
  // unweighted fit, whatever its size (1/σ overflows for a subnormal σ, and
  // the chi-square for a small one, long before the fit itself is in any
  // doubt). The chi-square and the known-sigma errors are turned back into
  // the data's units at the end.
  double sigmaReference = 1;
  if (!data.sigma.empty()) sigmaReference = *std::max_element(data.sigma.begin(), data.sigma.end());
  // Unweighted, no weights are kept: r is y − f itself.
  if (!data.sigma.empty()) {
    problem.weights.assign(data.y.size(), 1.0);
    for (std::size_t i = 0; i < data.sigma.size() && i < data.y.size(); ++i) {
      problem.weights[i] = sigmaReference / data.sigma[i];
    }
  }
  for (std::size_t j = 0; j < n; ++j) {
    problem.whole.push_back(parameters[j].start);
    if (parameters[j].fixed) continue;
    problem.free.push_back(j);
    problem.transforms.push_back(BoundTransform::forStart(parameters[j].lower, parameters[j].upper, parameters[j].start));
  }
  const int budget = settings.budget > 0 ? settings.budget
                                         : kEvaluationsPerParameter * static_cast<int>(problem.free.size());
  problem.budget = budget;

  FitResult result;
  result.budget = budget;
  result.weighted = !data.sigma.empty();
  FitEvidence evidence;
  for (const FitParameter& parameter : parameters) {
    result.names.push_back(parameter.name);
    result.start.push_back(parameter.start);
    result.fixed.push_back(parameter.fixed);
  }
  evidence.names = result.names;
  evidence.start = result.start;
  evidence.budget = budget;

  Vector r(m);
  const bool startFinite = residualsAt(problem, problem.whole, r);
  result.initialNorm = problem.plainNorm(r);
  evidence.startFinite = startFinite;
  evidence.initialNorm = r.blueNorm();
  evidence.initialSumOfSquares = squared(evidence.initialNorm);
  if (!startFinite) describeNonFiniteStart(problem, parameters, r, evidence);
  r = Vector();  // not needed again: its room goes to the search

  // The engine moves the free parameters' internal values.
  Vector u(static_cast<Eigen::Index>(problem.free.size()));
  bool bounded = false;
  for (std::size_t c = 0; c < problem.free.size(); ++c) {
    const FitParameter& parameter = parameters[problem.free[c]];
    u[static_cast<Eigen::Index>(c)] = problem.transforms[c].internal(parameter.start);
    bounded = bounded || std::isfinite(parameter.lower) || std::isfinite(parameter.upper);
  }
  if (startFinite && !problem.free.empty()) {
    result.status = bounded ? searchWithBounds(problem, parameters, u) : runEngine(problem, u);
  }
  problem.searching = false;

  // The end point, snapped onto the bounds it reached.
  EndPoint end{startFinite ? wholeFromInternal(problem, u) : problem.whole, Vector(m), std::vector<Bound>(n, Bound::none)};
  for (std::size_t j : problem.free) {
    end.atBound[j] = boundAt(end.x[j], parameters[j].lower, parameters[j].upper);
    if (end.atBound[j] == Bound::lower) end.x[j] = parameters[j].lower;
    if (end.atBound[j] == Bound::upper) end.x[j] = parameters[j].upper;
  }
  const bool endFinite = residualsAt(problem, end.x, end.r);
  end.plainNorm = problem.plainNorm(end.r);
  evidence.budgetSpent = problem.budgetSpent;
  evidence.rejectedNonFinite = problem.rejectedNonFinite;

  Matrix jacobian;
  if (startFinite) {
    jacobian = endJacobian(problem, parameters, end);
    bool anyZero = false;
    for (Eigen::Index c = 0; c < jacobian.cols(); ++c) anyZero = anyZero || jacobian.col(c).norm() == 0;
    if (endFinite && jacobian.allFinite() && !anyZero && !problem.budgetSpent) {
      jacobian = polish(problem, parameters, end, std::move(jacobian));
    }
  }
  result.fitted = end.x;
  result.atBound = end.atBound;
  result.finalNorm = end.plainNorm;
  // In the data's units, where representable (it overflows to infinity
  // for sigma so small that (y − f)/σ squared is beyond the doubles).
  result.chiSquare = squared(end.r.blueNorm() / sigmaReference);
  result.initialChiSquare = squared(evidence.initialNorm / sigmaReference);
  evidence.fitted = end.x;
  evidence.finalNorm = end.r.blueNorm();
  evidence.finalSumOfSquares = squared(evidence.finalNorm);
  evidence.sigmaReference = sigmaReference;
  // The Jacobian's columns off the bounds, for the errors with those on a
  // bound held there, are factored before the Jacobian is given over to
  // the end's measurements, which keep only its factor.
  const auto p = static_cast<int>(problem.free.size());
  std::vector<Eigen::Index> off;
  for (std::size_t a = 0; a < problem.free.size(); ++a) {
    if (end.atBound[problem.free[a]] == Bound::none) off.push_back(static_cast<Eigen::Index>(a));
  }
  const auto held = static_cast<int>(problem.free.size() - off.size());
  const bool uncertain = startFinite && static_cast<int>(m) - p > 0 && std::isfinite(evidence.finalSumOfSquares);
  std::optional<JacobianFactor> offFactor;
  if (uncertain && held > 0 && !off.empty() && static_cast<int>(m) > static_cast<int>(off.size())) {
    Matrix columns(jacobian.rows(), static_cast<Eigen::Index>(off.size()));
    for (std::size_t c = 0; c < off.size(); ++c) columns.col(static_cast<Eigen::Index>(c)) = jacobian.col(off[c]);
    offFactor = factorJacobian(std::move(columns));
  }
  // Each column's rounding, from the end's residuals, which the end's
  // measurements give up.
  const std::vector<double> noise = uncertain ? endJacobianNoise(problem, parameters, end) : std::vector<double>{};
  JacobianFactor factor;
  if (startFinite) factor = measureEnd(problem, parameters, end, std::move(jacobian), evidence);

  result.gradientCosine = evidence.gradientCosine;
  const Verdict verdict = judgeFit(evidence);
  result.verdict = verdict.kind;
  result.message = verdict.message;
  result.converged = verdict.kind == FitVerdict::minimum;

  // The uncertainties, from the Jacobian at the returned point.
  result.degreesOfFreedom = static_cast<int>(m) - p;
  result.standardErrors.assign(n, std::nullopt);
  result.correlation.assign(n, std::vector<std::optional<double>>(n));
  if (uncertain) {
    // In units of the largest sigma, as the search worked; the scaled
    // errors are free of that unit, the known-sigma ones carry it.
    double variance = evidence.finalSumOfSquares / result.degreesOfFreedom;
    Uncertainty uncertainty = uncertaintyFrom(factor, settings.absoluteSigma ? 1.0 : variance, noise);
    // Where the data determine fewer directions than there are free
    // parameters, the residuals have m − rank degrees of freedom, and the
    // scatter and the errors follow from those.
    if (uncertainty.rank < p && static_cast<int>(m) > uncertainty.rank) {
      result.degreesOfFreedom = static_cast<int>(m) - uncertainty.rank;
      variance = evidence.finalSumOfSquares / result.degreesOfFreedom;
      uncertainty = uncertaintyFrom(factor, settings.absoluteSigma ? 1.0 : variance, noise);
    }
    result.residualStandardDeviation = std::sqrt(variance) / sigmaReference;
    const double errorUnit = settings.absoluteSigma ? sigmaReference : 1.0;
    for (std::size_t a = 0; a < problem.free.size(); ++a) {
      const std::size_t ja = problem.free[a];
      if (const auto error = uncertainty.standardErrors[a]) result.standardErrors[ja] = *error * errorUnit;
      if (uncertainty.undetermined[a]) result.undetermined.push_back(parameters[ja].name);
      for (std::size_t b = 0; b < problem.free.size(); ++b) {
        result.correlation[ja][problem.free[b]] = uncertainty.correlation[a][b];
      }
    }
    // With the parameters on a bound held there: the Jacobian's other
    // columns alone, on the degrees of freedom of the fit that fixes them.
    if (offFactor) {
      std::vector<double> offNoise;
      for (std::size_t c = 0; c < off.size(); ++c) offNoise.push_back(noise[static_cast<std::size_t>(off[c])]);
      result.conditionalDegreesOfFreedom = static_cast<int>(m) - static_cast<int>(off.size());
      const double heldVariance = evidence.finalSumOfSquares / result.conditionalDegreesOfFreedom;
      const Uncertainty conditional =
          uncertaintyFrom(*offFactor, settings.absoluteSigma ? 1.0 : heldVariance, offNoise);
      result.conditionalStandardErrors.assign(n, std::nullopt);
      for (std::size_t c = 0; c < off.size(); ++c) {
        const std::size_t j = problem.free[static_cast<std::size_t>(off[c])];
        if (const auto error = conditional.standardErrors[c]) result.conditionalStandardErrors[j] = *error * errorUnit;
      }
    }
  }
  if (!result.undetermined.empty() && result.verdict == FitVerdict::minimum && !evidence.negligibleResiduals) {
    // A stationary point where the model has fewer effective parameters
    // than it is given (two of its terms merged, say): its own words.
    result.message = "converged: a degenerate minimum, where the data determine only " +
                     std::to_string(static_cast<int>(m) - result.degreesOfFreedom) + " of the " + std::to_string(p) +
                     " free parameters' directions";
  }
  if (!result.undetermined.empty() && result.verdict != FitVerdict::frozen && result.verdict != FitVerdict::runaway) {
    std::string list, because;
    for (const std::string& name : result.undetermined) list += (list.empty() ? "" : ", ") + name;
    for (const std::string& name : evidence.zeroBecause) because += (because.empty() ? "" : ", ") + name + " = 0";
    result.message += "; the data do not determine " + list + " (no standard errors)";
    if (!because.empty()) result.message += ", the terms of some being multiplied by " + because;
  }
  result.evaluations = problem.evaluations;
  return result;
}

}  // namespace fit
