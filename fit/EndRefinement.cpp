// The end point's Jacobian by Richardson's extrapolation, and the
// Gauss-Newton steps that polish the search's end with it.
#include "fit/EndRefinement.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "fit/FitEngine.h"

namespace fit {

namespace {

// The Jacobian at the end is taken more carefully: fourth order by
// Richardson's extrapolation of central differences, at the step that
// balances its truncation against rounding; one-sided (second order) for a
// parameter on a bound, so no call is made outside it. Two Gauss-Newton
// steps from it take the search's end to the rounding level of the data.
const double kRichardsonStep = std::pow(kEpsilon, 0.2) / 2;
const double kOneSidedStep = std::cbrt(kEpsilon);
constexpr double kLeastRelativeScale = 1e-6;
constexpr int kPolishingSteps = 2;
// An exact fit's residuals keep falling with every step, at a rate the
// differences' rounding sets; more steps take them to the data's rounding.
constexpr int kMostPolishingSteps = 8;
constexpr double kPolishingSlack = 1e-12;

}  // namespace

namespace {

// The step of column c's differences, and whether they are one-sided.
struct DifferenceStep {
  double h;
  bool oneSided;
};

DifferenceStep differenceStep(const Problem& problem, const std::vector<FitParameter>& parameters,
                              const EndPoint& end, std::size_t c) {
  double largest = 0;
  for (std::size_t j : problem.free) largest = std::max(largest, std::fabs(end.x[j]));
  const std::size_t j = problem.free[c];
  const double centre = end.x[j];
  // In proportion to the parameter, but not to one near 0 beside larger
  // ones (a step in proportion to rounding noise is lost in the rounding of
  // the model's values), and 1 where every parameter is 0.
  double scale = std::max(std::fabs(centre), kLeastRelativeScale * largest);
  if (scale == 0) scale = 1;
  const double lower = parameters[j].lower, upper = parameters[j].upper;
  double h = kRichardsonStep * scale;
  // Beside a bound, the central step shrunk to the room there while that
  // is above the one-sided step: its rounding is no more than the
  // one-sided difference's, its truncation far less.
  const double room = std::min(centre - lower, upper - centre);
  if (room < h && room >= kOneSidedStep * scale) h = room;
  if (centre - h >= lower && centre + h <= upper) return {h, false};
  return {kOneSidedStep * scale, true};
}

}  // namespace

std::vector<double> endJacobianNoise(const Problem& problem, const std::vector<FitParameter>& parameters,
                                     const EndPoint& end) {
  // The weighted model values y·w − r, whose rounding (eps relative, each)
  // the differences divide by their step: (4/3·2 + 1/3) / h for
  // Richardson's, (3 + 4 + 1) / 2 / h for the one-sided ones.
  const Eigen::Index m = end.r.size();
  Vector values(m);
  for (Eigen::Index i = 0; i < m; ++i) {
    const auto k = static_cast<std::size_t>(i);
    values[i] = problem.data->y[k] * problem.weight(k) - end.r[i];
  }
  const double rounding = kEpsilon * values.blueNorm();
  std::vector<double> noise;
  for (std::size_t c = 0; c < problem.free.size(); ++c) {
    const DifferenceStep step = differenceStep(problem, parameters, end, c);
    noise.push_back((step.oneSided ? 4.0 : 3.0) * rounding / step.h);
  }
  return noise;
}

Matrix endJacobian(Problem& problem, const std::vector<FitParameter>& parameters, const EndPoint& end) {
  const Eigen::Index m = end.r.size();
  Matrix jacobian(m, static_cast<Eigen::Index>(problem.free.size()));
  std::vector<double> x = end.x;
  Vector plus(m), minus(m);
  for (std::size_t c = 0; c < problem.free.size(); ++c) {
    const std::size_t j = problem.free[c];
    const double centre = end.x[j];
    const auto at = [&](double value, Vector& r) {
      x[j] = value;
      residualsAt(problem, x, r);
    };
    const double upper = parameters[j].upper;
    const DifferenceStep step = differenceStep(problem, parameters, end, c);
    double h = step.h;
    if (!step.oneSided) {
      // Both sides inside: (4·D(h/2) − D(h))/3, with D the central
      // difference; D(h) waits in the column, so two vectors serve.
      auto column = jacobian.col(static_cast<Eigen::Index>(c));
      at(centre + h, plus);
      at(centre - h, minus);
      column = (plus - minus) / (2 * h);
      at(centre + h / 2, plus);
      at(centre - h / 2, minus);
      column = (4 * (plus - minus) / h - column) / 3;
    } else {
      // Into the feasible side: (−3 r(x) + 4 r(x ± h) − r(x ± 2h)) / (±2h).
      const double direction = centre + 2 * h <= upper ? 1.0 : -1.0;
      at(centre + direction * h, plus);
      at(centre + direction * 2 * h, minus);
      jacobian.col(static_cast<Eigen::Index>(c)) = (-3 * end.r + 4 * plus - minus) / (2 * direction * h);
    }
    x[j] = centre;
  }
  return jacobian;
}

Matrix polish(Problem& problem, const std::vector<FitParameter>& parameters, EndPoint& end, Matrix jacobian) {
  double fell = 0;  // the last step's factor on the norm of the residuals
  for (int step = 0; step < kPolishingSteps || (step < kMostPolishingSteps && fell > 2); ++step) {
    std::vector<Eigen::Index> moving;
    for (std::size_t c = 0; c < problem.free.size(); ++c) {
      if (end.atBound[problem.free[c]] == Bound::none) moving.push_back(static_cast<Eigen::Index>(c));
    }
    if (moving.empty()) break;
    // r(x + δ) ≈ r + J δ = 0 in the least-squares sense, through the
    // normal equations of the moving columns, scaled: p × p, so that the
    // step costs no copy of the Jacobian (for a step near the minimum the
    // squared conditioning is of no account; the errors are not taken so).
    const auto k = static_cast<Eigen::Index>(moving.size());
    Matrix normal(k, k);
    Vector gradient(k), scale(k);
    for (Eigen::Index a = 0; a < k; ++a) scale[a] = jacobian.col(moving[a]).norm();
    if ((scale.array() == 0).any()) break;
    for (Eigen::Index a = 0; a < k; ++a) {
      gradient[a] = -jacobian.col(moving[a]).dot(end.r) / scale[a];
      for (Eigen::Index b = 0; b <= a; ++b) {
        normal(a, b) = normal(b, a) = jacobian.col(moving[a]).dot(jacobian.col(moving[b])) / (scale[a] * scale[b]);
      }
    }
    const Eigen::ColPivHouseholderQR<Matrix> qr(normal);
    if (qr.rank() < k) break;
    const Vector delta = qr.solve(gradient).cwiseQuotient(scale);
    std::vector<double> x = end.x;
    bool inside = true;
    for (std::size_t k = 0; k < moving.size(); ++k) {
      const std::size_t j = problem.free[static_cast<std::size_t>(moving[k])];
      x[j] += delta[static_cast<Eigen::Index>(k)];
      inside = inside && x[j] >= parameters[j].lower && x[j] <= parameters[j].upper;
    }
    if (!inside || x == end.x) break;
    Vector r(end.r.size());
    // At a minimum the step's effect on the chi-square is below its
    // rounding: a step that leaves it higher only by that is still taken.
    if (!residualsAt(problem, x, r) || !(r.blueNorm() <= end.r.blueNorm() * (1 + kPolishingSlack / 2))) break;
    fell = end.r.blueNorm() / r.blueNorm();
    end.x = std::move(x);
    end.r = std::move(r);
    end.plainNorm = problem.plainNorm(end.r);
    jacobian = Matrix();  // its room for the new one: one m × p Jacobian at a time
    jacobian = endJacobian(problem, parameters, end);
  }
  return jacobian;
}

}  // namespace fit
