// The lean engine against Eigen's own Levenberg-Marquardt with central
// differences, whose steps it keeps: from the same start on the same
// problems, every step ends at the same point bit for bit, with the same
// status, and the two stop together.
#include <gtest/gtest.h>

#include <unsupported/Eigen/NonLinearOptimization>
#include <unsupported/Eigen/NumericalDiff>

#include <cmath>
#include <limits>
#include <vector>

#include "fit/LeanLevenbergMarquardt.h"

namespace {

// Residuals of a·exp(−b·t) + c against data off that curve, and of
// Rosenbrock's valley (m = n = 2), as both engines take them.
struct Residuals {
  using Scalar = double;
  using InputType = Eigen::VectorXd;
  using ValueType = Eigen::VectorXd;
  using JacobianType = Eigen::MatrixXd;
  enum { InputsAtCompileTime = Eigen::Dynamic, ValuesAtCompileTime = Eigen::Dynamic };

  bool rosenbrock = false;
  mutable int calls = 0;  // Eigen's differences call through a const functor

  int values() const { return rosenbrock ? 2 : 40; }
  // r: Eigen's vector, or the lean engine's Jacobian column.
  template <class Values>
  int operator()(const Eigen::VectorXd& x, Values& r) const {
    ++calls;
    if (rosenbrock) {
      r[0] = 10 * (x[1] - x[0] * x[0]);
      r[1] = 1 - x[0];
      return 0;
    }
    for (int i = 0; i < 40; ++i) {
      const double t = 0.25 * i;
      r[i] = 2.5 * std::exp(-0.7 * t) + 0.3 + 0.01 * std::sin(3.0 * i) - (x[0] * std::exp(-x[1] * t) + x[2]);
    }
    return 0;
  }
};

struct Case {
  const char* name;
  bool rosenbrock;
  std::vector<double> start;
};

class LeanLevenbergMarquardt : public testing::TestWithParam<Case> {};

TEST_P(LeanLevenbergMarquardt, EveryStepIsEigensBitForBit) {
  const Case& c = GetParam();
  const double epsfcn = std::cbrt(std::numeric_limits<double>::epsilon()) *
                        std::cbrt(std::numeric_limits<double>::epsilon());
  Eigen::NumericalDiff<Residuals, Eigen::Central> differences(Residuals{c.rosenbrock}, epsfcn);
  Eigen::LevenbergMarquardt<Eigen::NumericalDiff<Residuals, Eigen::Central>> eigen(differences);
  Residuals residuals{c.rosenbrock};
  fit::LeanLevenbergMarquardt<Residuals> lean(residuals);
  lean.parameters.epsfcn = epsfcn;
  // The fit's tolerances, near the rounding of the sum of squares.
  eigen.parameters.ftol = eigen.parameters.xtol = lean.parameters.ftol = lean.parameters.xtol = 1e-15;
  eigen.parameters.maxfev = lean.parameters.maxfev = 100000;
  Eigen::VectorXd u = Eigen::Map<const Eigen::VectorXd>(c.start.data(), static_cast<Eigen::Index>(c.start.size()));
  Eigen::VectorXd v = u;
  ASSERT_EQ(eigen.minimizeInit(u), lean.minimizeInit(v));
  int steps = 0;
  Eigen::LevenbergMarquardtSpace::Status a, b;
  do {
    a = eigen.minimizeOneStep(u);
    b = lean.minimizeOneStep(v);
    ++steps;
    ASSERT_EQ(a, b) << "step " << steps;
    for (Eigen::Index j = 0; j < u.size(); ++j) ASSERT_EQ(u[j], v[j]) << "step " << steps << ", x" << j;
  } while (a == Eigen::LevenbergMarquardtSpace::Running && steps < 1000);
  EXPECT_EQ(differences.calls, residuals.calls);
  // A search, not one step: the comparison has a path to follow.
  EXPECT_GT(steps, 3);
}

INSTANTIATE_TEST_SUITE_P(Problems, LeanLevenbergMarquardt,
                         testing::Values(Case{"Exponential", false, {1, 0.1, 0}},
                                         Case{"Rosenbrock", true, {-1.2, 1}}),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
