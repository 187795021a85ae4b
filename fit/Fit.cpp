// fitModel: the assembly of a fit from its units. It sets up the problem,
// runs the engine, refines the end it reaches, has that end diagnosed and
// judged, and gathers the result with the uncertainties there.
#include "fit/Fit.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fit/BoundTransform.h"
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
  problem.weights.assign(data.y.size(), 1.0);
  for (std::size_t i = 0; i < data.sigma.size() && i < data.y.size(); ++i) problem.weights[i] = 1 / data.sigma[i];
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
  result.initialNorm = problem.plain.blueNorm();
  evidence.startFinite = startFinite;
  evidence.initialNorm = r.blueNorm();
  evidence.initialSumOfSquares = squared(evidence.initialNorm);
  if (!startFinite) describeNonFiniteStart(problem, parameters, r, evidence);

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
  end.plainNorm = problem.plain.blueNorm();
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
  result.chiSquare = squared(end.r.blueNorm());
  evidence.fitted = end.x;
  evidence.finalNorm = end.r.blueNorm();
  evidence.finalSumOfSquares = result.chiSquare;
  if (startFinite) measureEnd(problem, parameters, end, jacobian, evidence);

  const Verdict verdict = judgeFit(evidence);
  result.verdict = verdict.kind;
  result.message = verdict.message;
  result.converged = verdict.kind == FitVerdict::minimum;

  // The uncertainties, from the Jacobian at the returned point.
  const auto p = static_cast<int>(problem.free.size());
  result.degreesOfFreedom = static_cast<int>(m) - p;
  result.standardErrors.assign(n, std::nullopt);
  result.correlation.assign(n, std::vector<std::optional<double>>(n));
  if (startFinite && result.degreesOfFreedom > 0 && std::isfinite(result.chiSquare)) {
    const double variance = result.chiSquare / result.degreesOfFreedom;
    result.residualStandardDeviation = std::sqrt(variance);
    const Uncertainty uncertainty = uncertaintyFrom(jacobian, settings.absoluteSigma ? 1.0 : variance);
    for (std::size_t a = 0; a < problem.free.size(); ++a) {
      const std::size_t ja = problem.free[a];
      result.standardErrors[ja] = uncertainty.standardErrors[a];
      if (uncertainty.undetermined[a]) result.undetermined.push_back(parameters[ja].name);
      for (std::size_t b = 0; b < problem.free.size(); ++b) {
        result.correlation[ja][problem.free[b]] = uncertainty.correlation[a][b];
      }
    }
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
