// The closing measurements of a fit's end, for the verdict: the gradient
// there, the parameters that cannot move, those that grew without bound
// and the valley they ran along (its floor followed by fit/ValleyLook.cpp),
// and where a start is not finite.
#include "fit/EndDiagnosis.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <limits>
#include <optional>
#include <utility>

#include "fit/EndRefinement.h"
#include "fit/FitEngine.h"
#include "fit/Uncertainty.h"
#include "fit/ValleyLook.h"

namespace fit {

namespace {

// How much lower a floor one step out must be for parameters that have not
// grown far to count as drifting: well above the rounding and the probe's
// own search (whose end is good to about 1e-9), well below the fall of a
// real drift (Osborne 1's valley falls 7e-5 in a doubling).
constexpr double kValleyFall = 1e-7;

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

}  // namespace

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
  if (!evidence.nonFiniteFromEveryStart || problem.free.size() == parameters.size()) return;
  // The same with the fixed parameters moved as well: if the model is then
  // finite at some of those points, the values held fixed are the cause.
  std::string fixedValues;
  for (std::size_t j = 0; j < parameters.size(); ++j) {
    if (!parameters[j].fixed) continue;
    std::ostringstream value;
    value << parameters[j].start;
    fixedValues += (fixedValues.empty() ? "" : ", ") + parameters[j].name + " = " + value.str();
  }
  for (int k = 0; k < 3; ++k) {
    std::vector<double> x = problem.whole;
    for (std::size_t j = 0; j < x.size(); ++j) x[j] = other(x[j], k);
    Vector again(r.size());
    residualsAt(problem, x, again);
    for (Eigen::Index i = 0; i < r.size(); ++i) {
      if (nonFinite[static_cast<std::size_t>(i)] && std::isfinite(again[i])) {
        evidence.nonFiniteFixedValues = fixedValues;
        return;
      }
    }
  }
}

JacobianFactor measureEnd(Problem& problem, const std::vector<FitParameter>& parameters, EndPoint& end,
                          Matrix&& jacobian, FitEvidence& evidence) {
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
    weightedData[i] = problem.data->y[k] * problem.weight(k);
  }
  const bool exactFit = residualNorm <= 64 * kEpsilon * weightedData.blueNorm();
  evidence.exactFit = exactFit;
  evidence.negligibleResiduals = residualNorm <= kNegligibleResidual * weightedData.blueNorm();
  weightedData = Vector();  // its room goes to the looks below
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

  const JacobianFactor factor = factorJacobian(std::move(jacobian));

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
  // Parameters the data do not determine at an end that is no exact fit
  // may lie along a valley that falls on outwards, though they have not yet
  // grown far (Osborne 1's x1 and x2 at ±4000 as x4 → 0, the sum of squares
  // still falling): followed a step outwards, a lower floor means a drift,
  // not a minimum. A valley that stays level is a minimum whose undetermined
  // parameters are named with the uncertainties.
  const bool alongTheValley = !anyLarge && !evidence.negligibleResiduals && factor.finite;
  const Uncertainty uncertainty =
      alongTheValley ? uncertaintyFrom(factor, 1.0, endJacobianNoise(problem, parameters, end)) : Uncertainty{};
  // The end's residuals are not read again: their room goes to the looks
  // farther out, which search on residuals of their own.
  end.r = Vector();
  if (alongTheValley) {
    std::vector<bool> loose(n, false);
    bool anyLoose = false;
    for (std::size_t c = 0; c < problem.free.size(); ++c) {
      const std::size_t j = problem.free[c];
      if (uncertainty.undetermined[c] && !evidence.zeroColumn[j] && end.x[j] != 0) loose[j] = anyLoose = true;
    }
    if (anyLoose) {
      const std::optional<ValleyStep> next = stepAlongValley(problem, parameters, end.x, loose);
      if (next && std::isfinite(next->chiSquare) && largestGrown(next->floor, loose) > largestGrown(end.x, loose) &&
          next->chiSquare < evidence.finalSumOfSquares * (1 - kValleyFall)) {
        evidence.grewLarge = loose;
        evidence.fartherIsNoWorse = true;
        evidence.valleySumOfSquares = next->chiSquare;
      }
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
      const std::vector<bool> undetermined = uncertaintyFrom(factor, 1.0).undetermined;
      for (std::size_t c = 0; c < problem.free.size(); ++c) {
        if (evidence.grewLarge[problem.free[c]] && undetermined[c]) evidence.fartherIsNoWorse = evidence.flatValley = true;
      }
    }
  }
  return factor;
}

}  // namespace fit
