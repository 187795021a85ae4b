// The refinement of a fit's end on problems whose answers are known by
// hand: the end Jacobian against the analytic derivatives of an
// exponential, inside the bounds and on one, and the polishing steps
// against a straight line's least-squares solution, free and with one
// parameter held on its bound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "fit/EndRefinement.h"
#include "fit/FitEngine.h"
#include "fit/FitProblem.h"

namespace {

using fit::Bound;
using fit::FitParameter;

// A model over t computed in the test, which keeps every parameter vector
// it is called with.
struct Formula {
  double (*value)(std::span<const double>, double);
  std::vector<double> t;
  std::vector<double> values = std::vector<double>(t.size());
  std::vector<std::vector<double>> calls{};

  fit::ModelFunction function() {
    return [this](std::span<const double> x) {
      calls.emplace_back(x.begin(), x.end());
      for (std::size_t i = 0; i < t.size(); ++i) values[i] = value(x, t[i]);
      return std::span<const double>(values);
    };
  }
};

// Every parameter free, unweighted.
fit::Problem problemFor(const fit::ModelFunction& model, const fit::FitData& data,
                        const std::vector<FitParameter>& parameters) {
  fit::Problem problem{&model, &data, std::vector<double>(data.y.size(), 1.0), {}, {}, {}, 1000};
  for (std::size_t j = 0; j < parameters.size(); ++j) {
    problem.whole.push_back(parameters[j].start);
    problem.free.push_back(j);
    problem.transforms.emplace_back(parameters[j].lower, parameters[j].upper);
  }
  problem.searching = false;
  return problem;
}

fit::EndPoint endAt(fit::Problem& problem, std::vector<double> x, std::vector<Bound> atBound) {
  fit::EndPoint end{std::move(x), fit::Vector(static_cast<Eigen::Index>(problem.data->y.size())),
                    std::move(atBound)};
  fit::residualsAt(problem, end.x, end.r);
  end.plainNorm = problem.plain.blueNorm();
  return end;
}

double decay(std::span<const double> x, double t) { return x[0] * std::exp(-x[1] * t); }

// r = y − a·exp(−b·t), so ∂r/∂a = −exp(−b·t) and ∂r/∂b = a·t·exp(−b·t).
fit::Matrix decayJacobian(double a, double b, const std::vector<double>& t) {
  fit::Matrix jacobian(static_cast<Eigen::Index>(t.size()), 2);
  for (std::size_t i = 0; i < t.size(); ++i) {
    const auto k = static_cast<Eigen::Index>(i);
    jacobian(k, 0) = -std::exp(-b * t[i]);
    jacobian(k, 1) = a * t[i] * std::exp(-b * t[i]);
  }
  return jacobian;
}

const std::vector<double> kDecayT{0, 1, 2, 3, 4, 5, 6, 7, 8};
const std::vector<double> kDecayY{2.1, 1.0, 0.52, 0.24, 0.13, 0.06, 0.03, 0.015, 0.008};

TEST(FitEndRefinement, JacobianInsideTheBoundsToTheFourthOrder) {
  // Central differences alone, at the step used, are out by about 3e-8 of
  // a column here; the extrapolation leaves rounding only (5e-13).
  Formula formula{decay, kDecayT};
  const fit::ModelFunction model = formula.function();
  const fit::FitData data{kDecayY};
  const std::vector<FitParameter> parameters{{"a", 2}, {"b", 0.7}};
  fit::Problem problem = problemFor(model, data, parameters);
  const fit::EndPoint end = endAt(problem, {2, 0.7}, {Bound::none, Bound::none});

  const fit::Matrix jacobian = fit::endJacobian(problem, parameters, end);
  const fit::Matrix exact = decayJacobian(2, 0.7, kDecayT);
  for (Eigen::Index c = 0; c < 2; ++c) {
    EXPECT_LT((jacobian.col(c) - exact.col(c)).norm(), 1e-10 * exact.col(c).norm()) << "column " << c;
  }
}

TEST(FitEndRefinement, JacobianOnABoundCallsTheModelOnlyInsideIt) {
  Formula formula{decay, kDecayT};
  const fit::ModelFunction model = formula.function();
  const fit::FitData data{kDecayY};
  const std::vector<FitParameter> parameters{{"a", 2}, {"b", 0.7, false, 0.1, 0.7}};
  fit::Problem problem = problemFor(model, data, parameters);
  const fit::EndPoint end = endAt(problem, {2, 0.7}, {Bound::none, Bound::upper});
  formula.calls.clear();

  const fit::Matrix jacobian = fit::endJacobian(problem, parameters, end);
  ASSERT_FALSE(formula.calls.empty());
  for (const std::vector<double>& x : formula.calls) EXPECT_LE(x[1], 0.7);
  // One-sided and second order: out by about 6e-11 of the column here.
  const fit::Matrix exact = decayJacobian(2, 0.7, kDecayT);
  EXPECT_LT((jacobian.col(1) - exact.col(1)).norm(), 1e-8 * exact.col(1).norm());
}

double line(std::span<const double> x, double t) { return x[0] + x[1] * t; }

// (0,1), (1,3), (2,2), (3,5): the least-squares line is 1.1 + 1.1·t; with
// the slope held at 1, the intercept is mean(y) − mean(t) = 2.75 − 1.5.
const std::vector<double> kLineT{0, 1, 2, 3}, kLineY{1, 3, 2, 5};

TEST(FitEndRefinement, PolishingTakesANearbyEndToTheLeastSquaresLine) {
  Formula formula{line, kLineT};
  const fit::ModelFunction model = formula.function();
  const fit::FitData data{kLineY};
  const std::vector<FitParameter> parameters{{"a", 0}, {"b", 0}};
  fit::Problem problem = problemFor(model, data, parameters);
  fit::EndPoint end = endAt(problem, {1.13, 1.08}, {Bound::none, Bound::none});

  fit::polish(problem, parameters, end, fit::endJacobian(problem, parameters, end));
  EXPECT_NEAR(end.x[0], 1.1, 1e-12);
  EXPECT_NEAR(end.x[1], 1.1, 1e-12);
  EXPECT_NEAR(end.plainNorm, std::sqrt(2.7), 1e-12);
}

TEST(FitEndRefinement, PolishingLeavesAParameterOnItsBoundWhereItIs) {
  Formula formula{line, kLineT};
  const fit::ModelFunction model = formula.function();
  const fit::FitData data{kLineY};
  const std::vector<FitParameter> parameters{{"a", 0}, {"b", 0, false, 0, 1}};
  fit::Problem problem = problemFor(model, data, parameters);
  fit::EndPoint end = endAt(problem, {1.4, 1}, {Bound::none, Bound::upper});

  fit::polish(problem, parameters, end, fit::endJacobian(problem, parameters, end));
  EXPECT_EQ(end.x[1], 1.0);
  EXPECT_NEAR(end.x[0], 1.25, 1e-12);
}

}  // namespace
