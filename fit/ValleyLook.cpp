// The looks along a valley's floor for the diagnosis of a fit's end
// (fit/EndDiagnosis.cpp): a step along the end Jacobian's flattest
// direction outwards and a short search back to the floor, which tell a
// drift out to infinity along a curved valley from a minimum.
#include "fit/ValleyLook.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "fit/EndRefinement.h"
#include "fit/FitEngine.h"

namespace fit {

namespace {

// Calls per free parameter for a look along a valley's floor, and how much
// lower or higher its floor must be to count: far above the rounding of a
// chi-square, far below any change that matters.
constexpr int kValleyProbeBudget = 100;
constexpr double kValleySlack = 1e-10;
constexpr double kValleyStep = 0.1;

}  // namespace

std::optional<ValleyStep> stepAlongValley(Problem& problem, const std::vector<FitParameter>& parameters,
                                          const std::vector<double>& from, const std::vector<bool>& grown) {
  const auto p = static_cast<Eigen::Index>(problem.free.size());
  Vector direction;
  {
    // The Jacobian and its factors in a scope of their own, so that their
    // room (one m × p matrix: the columns are scaled and factored in
    // place) is free again before the search below.
    EndPoint at{from, Vector(static_cast<Eigen::Index>(problem.data->y.size())), std::vector<Bound>(from.size(), Bound::none)};
    if (!residualsAt(problem, at.x, at.r)) return std::nullopt;
    Matrix jacobian = endJacobian(problem, parameters, at);
    at.r = Vector();
    Vector norms = jacobian.colwise().norm().transpose();
    if (p == 0 || (norms.array() == 0).any() || !jacobian.allFinite()) return std::nullopt;
    jacobian = jacobian * norms.cwiseInverse().asDiagonal();
    const Eigen::HouseholderQR<Eigen::Ref<Matrix>> qr(jacobian);
    const Matrix r = qr.matrixQR().topRows(std::min(p, jacobian.rows())).triangularView<Eigen::Upper>();
    const Eigen::JacobiSVD<Matrix> svd(r, Eigen::ComputeFullV);
    direction = svd.matrixV().col(p - 1).cwiseQuotient(norms);
  }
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

}  // namespace fit
