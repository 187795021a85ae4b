#include "fit/Fit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "fit/BoundTransform.h"
#include "fit/EndRefinement.h"
#include "fit/FitEngine.h"
#include "fit/FitProblem.h"
#include "fit/FitVerdict.h"
#include "fit/Uncertainty.h"

namespace fit {

namespace {

// Calls per free parameter for a look along a valley's floor, and how much
// lower or higher its floor must be to count: far above the rounding of a
// chi-square, far below any change that matters.
constexpr int kValleyProbeBudget = 100;
constexpr double kValleySlack = 1e-10;
constexpr double kValleyStep = 0.1;

// A drift along a curved valley out to infinity ends where a straight
// look farther out is much worse: the valley bends. Its floor is followed
// instead: a step along the Jacobian's flattest direction, outwards (the
// grown parameters at most doubled), and a short search from there back
// to the floor. A floor farther out and no higher is a drift.
struct ValleyStep {
  std::vector<double> floor;
  double chiSquare;
};

std::optional<ValleyStep> stepAlongValley(Problem& problem, const std::vector<FitParameter>& parameters,
                                          const std::vector<double>& from, const std::vector<bool>& grown) {
  EndPoint at{from, Vector(static_cast<Eigen::Index>(problem.data->y.size())), std::vector<Bound>(from.size(), Bound::none)};
  if (!residualsAt(problem, at.x, at.r)) return std::nullopt;
  const Matrix jacobian = endJacobian(problem, parameters, at);
  const Eigen::Index p = jacobian.cols();
  Vector norms = jacobian.colwise().norm().transpose();
  if (p == 0 || (norms.array() == 0).any() || !jacobian.allFinite()) return std::nullopt;
  const Eigen::HouseholderQR<Matrix> qr(jacobian * norms.cwiseInverse().asDiagonal());
  const Matrix r = qr.matrixQR().topRows(std::min(p, jacobian.rows())).triangularView<Eigen::Upper>();
  const Eigen::JacobiSVD<Matrix> svd(r, Eigen::ComputeFullV);
  Vector direction = svd.matrixV().col(p - 1).cwiseQuotient(norms);
  double outward = 0;
  for (Eigen::Index c = 0; c < p; ++c) {
    const std::size_t j = problem.free[static_cast<std::size_t>(c)];
    if (grown[j]) outward += from[j] * direction[c];
  }
  if (outward < 0) direction = -direction;
  double step = std::numeric_limits<double>::infinity();
  for (Eigen::Index c = 0; c < p; ++c) {
    const std::size_t j = problem.free[static_cast<std::size_t>(c)];
    if (grown[j] && from[j] * direction[c] > 0) step = std::min(step, kValleyStep * std::fabs(from[j] / direction[c]));
  }
  if (!std::isfinite(step)) return std::nullopt;
  std::vector<double> x = from;
  for (Eigen::Index c = 0; c < p; ++c) {
    const std::size_t j = problem.free[static_cast<std::size_t>(c)];
    x[j] += step * direction[c];
    if (x[j] < parameters[j].lower || x[j] > parameters[j].upper) return std::nullopt;
  }
  auto [floor, chiSquare] = searchFrom(problem, x, kValleyProbeBudget * static_cast<int>(p));
  return ValleyStep{std::move(floor), chiSquare};
}

double largestGrown(const std::vector<double>& x, const std::vector<bool>& grown) {
  double largest = 0;
  for (std::size_t j = 0; j < x.size(); ++j) {
    if (grown[j]) largest = std::max(largest, std::fabs(x[j]));
  }
  return largest;
}

void probeValley(Problem& problem, const std::vector<FitParameter>& parameters, const EndPoint& end,
                 FitEvidence& evidence) {
  const std::optional<ValleyStep> next = stepAlongValley(problem, parameters, end.x, evidence.grewLarge);
  if (!next || !std::isfinite(next->chiSquare)) return;
  const double noHigher = evidence.finalSumOfSquares * (1 + kValleySlack);
  const bool fartherOut = largestGrown(next->floor, evidence.grewLarge) > largestGrown(end.x, evidence.grewLarge);
  if (fartherOut && next->chiSquare <= noHigher) {
    evidence.fartherIsNoWorse = true;
    evidence.valleySumOfSquares = next->chiSquare;
  } else if (next->chiSquare < evidence.finalSumOfSquares * (1 - kValleySlack)) {
    // Not farther out, but lower: the search stopped short of the floor.
    evidence.lowerNearby = next->chiSquare;
  }
}

// Where a start is infinite or NaN: at which data points, and whether they
// stay so from other starts (twice, half and one more than this one), so
// that the message can tell a start to change from points the model is not
// defined at.
void describeNonFiniteStart(Problem& problem, const std::vector<FitParameter>& parameters, const Vector& r,
                            FitEvidence& evidence) {
  std::vector<bool> nonFinite(static_cast<std::size_t>(r.size()));
  for (Eigen::Index i = 0; i < r.size(); ++i) {
    nonFinite[static_cast<std::size_t>(i)] = !std::isfinite(r[i]);
    if (!std::isfinite(r[i])) {
      if (evidence.nonFinitePoints++ == 0) evidence.firstNonFinitePoint = static_cast<int>(i) + 1;
    }
  }
  const auto other = [](double x, int k) { return k == 0 ? 2 * x : k == 1 ? x / 2 : x + 1; };
  bool everywhere = true;
  int tried = 0;
  for (int k = 0; k < 3; ++k) {
    std::vector<double> x = problem.whole;
    bool inside = true;
    for (std::size_t j : problem.free) {
      x[j] = other(x[j], k);
      inside = inside && x[j] >= parameters[j].lower && x[j] <= parameters[j].upper;
    }
    if (!inside || problem.free.empty()) continue;
    Vector again(r.size());
    residualsAt(problem, x, again);
    ++tried;
    for (Eigen::Index i = 0; i < r.size(); ++i) {
      if (nonFinite[static_cast<std::size_t>(i)] && std::isfinite(again[i])) everywhere = false;
    }
  }
  evidence.nonFiniteFromEveryStart = tried > 0 && everywhere;
}

// Why parameters cannot move: when one of the free parameters is exactly 0
// and the frozen columns come alive with it moved, their terms are
// multiplied by it (as a zero height stops its rate).
void describeFrozen(Problem& problem, const std::vector<FitParameter>& parameters, const EndPoint& end,
                    FitEvidence& evidence) {
  // Data so far beyond the model's values that its changes are lost in
  // their rounding: y − f does not move though f does.
  const ModelValues f = (*problem.model)(end.x);
  ++problem.evaluations;
  double largestData = 0, largestModel = 0;
  for (double y : problem.data->y) largestData = std::max(largestData, std::fabs(y));
  for (std::size_t s = 0; s < f.segments(); ++s) {
    for (double value : f.segment(s)) largestModel = std::max(largestModel, std::fabs(value));
  }
  if (largestData * kEpsilon > largestModel) {
    evidence.dataBeyondTheModel = std::pair{largestData, largestModel};
    return;
  }
  for (std::size_t j : problem.free) {
    if (end.x[j] != 0 || evidence.zeroColumn[j]) continue;
    EndPoint moved = end;
    moved.x[j] = std::clamp(1e-3, parameters[j].lower, parameters[j].upper);
    if (moved.x[j] == 0 || !residualsAt(problem, moved.x, moved.r)) continue;
    const Matrix jacobian = endJacobian(problem, parameters, moved);
    for (std::size_t c = 0; c < problem.free.size(); ++c) {
      if (evidence.zeroColumn[problem.free[c]] && jacobian.col(static_cast<Eigen::Index>(c)).norm() > 0) {
        evidence.zeroBecause.push_back(parameters[j].name);
        break;
      }
    }
  }
}

// What the verdict needs to know about the end point, from the Jacobian there.
void measureEnd(Problem& problem, const std::vector<FitParameter>& parameters, const EndPoint& end,
                const Matrix& jacobian, FitEvidence& evidence) {
  const std::size_t n = parameters.size();
  const Eigen::Index m = end.r.size();
  evidence.zeroColumn.assign(n, false);
  evidence.gradientCosine = 0;
  // Residuals at the rounding level of the data are an exact fit; their
  // direction is noise, so the cosine says nothing there.
  const double residualNorm = end.r.blueNorm();
  Vector weightedData(m);
  for (Eigen::Index i = 0; i < m; ++i) {
    const auto k = static_cast<std::size_t>(i);
    weightedData[i] = problem.data->y[k] * problem.weights[k];
  }
  const bool exactFit = residualNorm <= 64 * kEpsilon * weightedData.blueNorm();
  evidence.exactFit = exactFit;
  for (std::size_t c = 0; c < problem.free.size(); ++c) {
    const std::size_t j = problem.free[c];
    const auto column = jacobian.col(static_cast<Eigen::Index>(c));
    const double columnNorm = column.norm();
    evidence.zeroColumn[j] = columnNorm == 0;
    if (columnNorm == 0 || exactFit) continue;
    // (1/2)·∂S/∂x_j over its scale. On a bound only the part pointing out
    // of the feasible side keeps the point from being a minimum there.
    const double signedCosine = column.dot(end.r) / (columnNorm * residualNorm);
    double cosine = std::fabs(signedCosine);
    if (end.atBound[j] == Bound::lower) cosine = std::max(0.0, -signedCosine);
    if (end.atBound[j] == Bound::upper) cosine = std::max(0.0, signedCosine);
    // NaN stays NaN through max, so a non-finite Jacobian is never stationary.
    evidence.gradientCosine = std::isnan(cosine) || std::isnan(evidence.gradientCosine)
                                  ? std::numeric_limits<double>::quiet_NaN()
                                  : std::max(evidence.gradientCosine, cosine);
  }

  bool anyZero = false;
  for (bool zero : evidence.zeroColumn) anyZero = anyZero || zero;
  if (anyZero) describeFrozen(problem, parameters, end, evidence);

  evidence.grewLarge.assign(n, false);
  std::vector<double> farther = end.x;
  bool anyLarge = false;
  for (std::size_t j : problem.free) {
    const double scale = std::max(std::fabs(evidence.start[j]), 1.0);
    if (std::fabs(end.x[j]) > kRunawayGrowth * scale) {
      evidence.grewLarge[j] = anyLarge = true;
      farther[j] = 10 * end.x[j];
    }
  }
  if (anyLarge) {
    Vector r(m);
    residualsAt(problem, farther, r);
    evidence.fartherIsNoWorse = r.blueNorm() <= evidence.finalNorm * (1 + 0.5e-6);
    // Along a curved valley the straight look fails: its floor is followed
    // outwards; and a valley so flat that the Jacobian leaves a grown
    // parameter undetermined leads on out as far as the search goes.
    if (!evidence.fartherIsNoWorse) probeValley(problem, parameters, end, evidence);
    if (!evidence.fartherIsNoWorse && !evidence.lowerNearby) {
      const std::vector<bool> undetermined = uncertaintyFrom(jacobian, 1.0).undetermined;
      for (std::size_t c = 0; c < problem.free.size(); ++c) {
        if (evidence.grewLarge[problem.free[c]] && undetermined[c]) evidence.fartherIsNoWorse = evidence.flatValley = true;
      }
    }
  }
}

}  // namespace

const char* verdictName(FitVerdict verdict) {
  switch (verdict) {
    case FitVerdict::minimum: return "minimum";
    case FitVerdict::nonFiniteStart: return "non_finite_start";
    case FitVerdict::frozen: return "frozen";
    case FitVerdict::runaway: return "runaway";
    case FitVerdict::budget: return "budget";
    case FitVerdict::noReduction: return "no_reduction";
    case FitVerdict::stalled: return "stalled";
  }
  return "unknown";
}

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
    problem.transforms.emplace_back(parameters[j].lower, parameters[j].upper);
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
  for (std::size_t c = 0; c < problem.free.size(); ++c) {
    u[static_cast<Eigen::Index>(c)] = problem.transforms[c].internalStart(parameters[problem.free[c]].start);
  }
  if (startFinite && !problem.free.empty()) result.status = runEngine(problem, u);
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
