// The fit's uncertainties through its model-function seam, on problems
// whose answers are known by hand: a straight line's standard errors and
// correlation from the regression formulas, parameters the data cannot
// separate reported as undetermined rather than with huge or NaN errors,
// and fixed parameters counted out of the degrees of freedom.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <span>
#include <utility>
#include <vector>

#include "fit/Fit.h"
#include "fit/Uncertainty.h"

namespace {

using fit::FitParameter;

// A model over t computed in the test.
fit::FitResult fitFormula(double (*formula)(std::span<const double>, double), const std::vector<double>& t,
                          const std::vector<double>& y, std::vector<FitParameter> parameters,
                          const std::vector<double>& sigma = {}, bool absoluteSigma = false) {
  std::vector<double> values(t.size());
  const fit::ModelFunction model = [&](std::span<const double> x) {
    for (std::size_t i = 0; i < t.size(); ++i) values[i] = formula(x, t[i]);
    return std::span<const double>(values);
  };
  return fit::fitModel(model, {y, sigma}, parameters, {0, absoluteSigma});
}

double line(std::span<const double> x, double t) { return x[0] + x[1] * t; }

// (0,1), (1,3), (2,2), (3,5): slope 1.1, intercept 1.1, residuals −0.1,
// 0.8, −1.3, 0.6, so SSR = 2.7 and s² = 2.7/2. With t̄ = 1.5, Sxx = 5 and
// Σt² = 14: SE(slope)² = s²/Sxx, SE(intercept)² = s²·(1/4 + t̄²/Sxx) and
// their correlation −t̄·√4/√14.
const std::vector<double> kT{0, 1, 2, 3}, kY{1, 3, 2, 5};

TEST(FitUncertainty, LineThroughFourPointsAsTheRegressionFormulasGiveIt) {
  const fit::FitResult fit = fitFormula(line, kT, kY, {{"a", 0}, {"b", 0}});
  ASSERT_TRUE(fit.converged) << fit.message;
  const double s2 = 2.7 / 2;
  EXPECT_EQ(fit.degreesOfFreedom, 2);
  EXPECT_NEAR(*fit.residualStandardDeviation, std::sqrt(s2), 1e-12);
  EXPECT_NEAR(*fit.standardErrors[1], std::sqrt(s2 / 5), 1e-10);
  EXPECT_NEAR(*fit.standardErrors[0], std::sqrt(s2 * (0.25 + 2.25 / 5)), 1e-10);
  EXPECT_NEAR(*fit.correlation[0][1], -1.5 * 2 / std::sqrt(14.0), 1e-10);
  EXPECT_EQ(*fit.correlation[0][0], 1.0);
  EXPECT_TRUE(fit.undetermined.empty());
}

TEST(FitUncertainty, WeightsScaleWithTheChiSquareUnlessSigmaIsKnown) {
  // Every sigma 2: the same fit, a chi-square a quarter of the sum of
  // squares; scaled errors as unweighted, known-sigma errors sqrt(4/Sxx).
  const std::vector<double> sigma(4, 2.0);
  const fit::FitResult scaled = fitFormula(line, kT, kY, {{"a", 0}, {"b", 0}}, sigma);
  const fit::FitResult known = fitFormula(line, kT, kY, {{"a", 0}, {"b", 0}}, sigma, true);
  ASSERT_TRUE(scaled.converged && known.converged);
  EXPECT_NEAR(scaled.chiSquare, 2.7 / 4, 1e-12);
  EXPECT_NEAR(scaled.sumOfSquares(), 2.7, 1e-12);
  EXPECT_NEAR(*scaled.standardErrors[1], std::sqrt(2.7 / 2 / 5), 1e-10);
  EXPECT_NEAR(*known.standardErrors[1], std::sqrt(4.0 / 5), 1e-10);
}

// A sigma common to every point is a unit: whatever it is, down to the
// subnormals and up to near the largest double, the fit and its scaled
// errors are those of the unweighted fit, the chi-square is the sum of
// squares over sigma², and the known-sigma errors scale with sigma.
struct CommonSigma {
  double sigma;
};

void PrintTo(const CommonSigma& c, std::ostream* os) { *os << c.sigma; }

class FitWithACommonSigma : public testing::TestWithParam<CommonSigma> {};

TEST_P(FitWithACommonSigma, IsTheUnweightedFit) {
  const double sigma = GetParam().sigma;
  const fit::FitResult plain = fitFormula(line, kT, kY, {{"a", 0}, {"b", 0}});
  const fit::FitResult scaled = fitFormula(line, kT, kY, {{"a", 0}, {"b", 0}}, std::vector<double>(4, sigma));
  const fit::FitResult known = fitFormula(line, kT, kY, {{"a", 0}, {"b", 0}}, std::vector<double>(4, sigma), true);
  ASSERT_TRUE(plain.converged) << plain.message;
  ASSERT_TRUE(scaled.converged) << scaled.message;
  ASSERT_TRUE(known.converged) << known.message;
  EXPECT_EQ(scaled.fitted, plain.fitted);
  EXPECT_EQ(scaled.standardErrors, plain.standardErrors);
  EXPECT_EQ(scaled.evaluations, plain.evaluations);
  EXPECT_EQ(scaled.finalNorm, plain.finalNorm);
  // SSR/σ² and the known-sigma errors σ/√Sxx, to 1e-12 relative where they
  // are normal doubles, infinite beyond the largest, within a few of the
  // smallest subnormal below the normals.
  const auto expectValue = [](double value, long double exact) {
    constexpr double largest = std::numeric_limits<double>::max(), normal = std::numeric_limits<double>::min();
    if (exact > largest) {
      EXPECT_EQ(value, std::numeric_limits<double>::infinity());
    } else if (exact < normal) {
      EXPECT_NEAR(value, static_cast<double>(exact),
                  std::max(4 * std::numeric_limits<double>::denorm_min(), 1e-12 * static_cast<double>(exact)));
    } else {
      EXPECT_NEAR(value / static_cast<double>(exact), 1, 1e-12) << value;
    }
  };
  const long double unit = sigma;
  expectValue(scaled.chiSquare, 2.7L / (unit * unit));
  expectValue(*known.standardErrors[1], unit / std::sqrt(5.0L));
  expectValue(*scaled.residualStandardDeviation, std::sqrt(2.7L / 2) / unit);
}

INSTANTIATE_TEST_SUITE_P(Sigma, FitWithACommonSigma,
                         testing::Values(CommonSigma{1}, CommonSigma{0.25}, CommonSigma{1e-170}, CommonSigma{1e-310},
                                         CommonSigma{5e-324}, CommonSigma{1e160}, CommonSigma{1e200},
                                         CommonSigma{1e300}),
                         [](const testing::TestParamInfo<CommonSigma>& info) { return "Case" + std::to_string(info.index); });

TEST(FitUncertainty, AFixedParameterHasNoErrorAndCountsNoDegreeOfFreedom) {
  // The intercept held at 1.1, its optimum: the slope stays 1.1 and its
  // error is s'²/Σt² with s'² = 2.7/3.
  const fit::FitResult fit = fitFormula(line, kT, kY, {{"a", 1.1, true}, {"b", 0}});
  ASSERT_TRUE(fit.converged) << fit.message;
  EXPECT_EQ(fit.fitted[0], 1.1);
  EXPECT_NEAR(fit.fitted[1], 1.1, 1e-12);
  EXPECT_EQ(fit.degreesOfFreedom, 3);
  EXPECT_FALSE(fit.standardErrors[0].has_value());
  EXPECT_NEAR(*fit.standardErrors[1], std::sqrt(2.7 / 3 / 14), 1e-10);
  EXPECT_FALSE(fit.correlation[0][1].has_value());
}

TEST(FitUncertainty, ParametersTheDataCannotSeparateAreUndetermined) {
  // y = a + b·c·t: a and the product b·c are fixed by the data, b and c
  // apart are not.
  const auto product = [](std::span<const double> x, double t) { return x[0] + x[1] * x[2] * t; };
  const fit::FitResult fit = fitFormula(product, kT, kY, {{"a", 0}, {"b", 2}, {"c", 0.25}});
  EXPECT_EQ(fit.undetermined, (std::vector<std::string>{"b", "c"}));
  ASSERT_TRUE(fit.standardErrors[0].has_value());
  // The data determine two directions, a and b·c: the line's, on 4 − 2
  // degrees of freedom, so a's error is the straight line's.
  EXPECT_EQ(fit.degreesOfFreedom, 2);
  EXPECT_NEAR(*fit.standardErrors[0], std::sqrt(2.7 / 2 * (0.25 + 2.25 / 5)), 1e-8);
  EXPECT_NE(fit.message.find("a degenerate minimum, where the data determine only 2 of the 3"), std::string::npos)
      << fit.message;
  EXPECT_FALSE(fit.standardErrors[1].has_value());
  EXPECT_FALSE(fit.standardErrors[2].has_value());
  EXPECT_FALSE(fit.correlation[0][1].has_value());
  EXPECT_NE(fit.message.find("do not determine b, c"), std::string::npos) << fit.message;
  EXPECT_NEAR(fit.fitted[1] * fit.fitted[2], 1.1, 1e-7);
}

// 1.5·t² + a·t + b·t + c: only a + b is determined, wherever a and b end. With a
// near 0 the end Jacobian's step for it is small, and the rounding of the
// model's values in its column must not pass for a difference from b's.
double sumOfSlopes(std::span<const double> x, double t) { return 1.5 * t * t + x[0] * t + x[1] * t + x[2]; }

TEST(FitUncertainty, ParametersEnteringOnlyAsASumAreUndeterminedWhereOneIsNearZero) {
  // (Abscissae and values with long binary expansions, so that every
  // evaluation rounds.)
  std::vector<double> t, y;
  for (int k = 0; k < 21; ++k) {
    t.push_back(-1 + k / 10.0);
    y.push_back(1.5 * t.back() * t.back() - 0.7 * t.back() + 0.3 + 0.01 * std::sin(7.0 * k));
  }
  for (const double a : {1.0, 1e-3, 1e-300, 0.0}) {
    SCOPED_TRACE(a);
    const fit::FitResult fit = fitFormula(sumOfSlopes, t, y, {{"a", a}, {"b", -0.7}, {"c", 0.3}});
    ASSERT_TRUE(fit.converged) << fit.message;
    EXPECT_EQ(fit.undetermined, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(fit.standardErrors[0].has_value()) << *fit.standardErrors[0];
    EXPECT_TRUE(fit.standardErrors[2].has_value());
  }
}

TEST(FitUncertainty, NoDegreesOfFreedomNoResidualDeviation) {
  // Two points, two parameters: an exact fit with nothing left to estimate
  // the scatter from.
  const fit::FitResult fit = fitFormula(line, {0, 1}, {1, 3}, {{"a", 0}, {"b", 0}});
  EXPECT_EQ(fit.degreesOfFreedom, 0);
  EXPECT_FALSE(fit.residualStandardDeviation.has_value());
  EXPECT_FALSE(fit.standardErrors[0].has_value());
}

}  // namespace

namespace {

// Two unit columns at an angle θ have singular values √(1 ± cos θ), whose
// ratio is tan(θ/2): just above the rank tolerance the pair is determined,
// just below it is not.
TEST(FitUncertaintyThresholds, TwoColumnsAtAnAngleAreDeterminedDownToTheRankTolerance) {
  for (const auto& [ratio, determined] : {std::pair{2 * fit::kRankTolerance, true},
                                          std::pair{fit::kRankTolerance / 2, false}}) {
    SCOPED_TRACE(ratio);
    const double theta = 2 * std::atan(ratio);
    Eigen::MatrixXd j(3, 2);
    j << 1, std::cos(theta), 0, std::sin(theta), 0, 0;
    const fit::Uncertainty u = fit::uncertaintyFrom(j, 1.0);
    EXPECT_EQ(u.undetermined, (std::vector<bool>{!determined, !determined}));
    EXPECT_EQ(u.standardErrors[0].has_value(), determined);
  }
}

// Columns a, b = a + ε·c, c: the null direction is (1, −|b|, ε) over the
// scaled columns, in which c's share is ε²/(1 + |b|² + ε²). A share above
// 1e-6 leaves c undetermined with a and b; below it c is determined.
TEST(FitUncertaintyThresholds, AColumnIsUndeterminedWhereItsShareOfANullDirectionPassesOneInAMillion) {
  for (const auto& [epsilon, determined] : {std::pair{2e-3, false}, std::pair{1e-3, true}}) {
    SCOPED_TRACE(epsilon);
    Eigen::MatrixXd j(4, 3);
    j << 1, 1, 0, 0, epsilon, 1, 0, 0, 0, 0, 0, 0;
    j(3, 2) = 0;
    const fit::Uncertainty u = fit::uncertaintyFrom(j, 1.0);
    EXPECT_TRUE(u.undetermined[0]);
    EXPECT_TRUE(u.undetermined[1]);
    EXPECT_EQ(u.undetermined[2], !determined);
  }
}

// A zero column before others determines nothing, and the others keep
// their own errors: with columns 0, (3, 4, 0) and (0, 0, 2), orthogonal,
// (JᵀJ)⁻¹ is diag(1/25, 1/4) over the two, so the errors are 1/5 and 1/2
// and their correlation 0, from the factor of J as from a copy.
TEST(FitUncertaintyThresholds, AZeroColumnIsUndeterminedAndTheColumnsAfterItKeepTheirErrors) {
  Eigen::MatrixXd j(3, 3);
  j << 0, 3, 0, 0, 4, 0, 0, 0, 2;
  for (const fit::Uncertainty& u : {fit::uncertaintyFrom(j, 1.0), fit::uncertaintyFrom(fit::factorJacobian(Eigen::MatrixXd(j)), 1.0)}) {
    EXPECT_EQ(u.undetermined, (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(u.standardErrors[0].has_value());
    ASSERT_TRUE(u.standardErrors[1] && u.standardErrors[2]);
    EXPECT_NEAR(*u.standardErrors[1], 0.2, 1e-15);
    EXPECT_NEAR(*u.standardErrors[2], 0.5, 1e-15);
    ASSERT_TRUE(u.correlation[1][2].has_value());
    EXPECT_NEAR(*u.correlation[1][2], 0.0, 1e-15);
    EXPECT_EQ(u.rank, 2);
  }
}

// A column no longer than its rounding by the noise margin is rounding
// only: undetermined on its own, it leaves the others their errors and
// their rank. Columns (3, 4, 0, 0), (0, 0, 2, 0) and (0, 0, 0, 1e-12),
// orthogonal: (JᵀJ)⁻¹ is diag(1/25, 1/4, 1e24), errors 1/5, 1/2 and 1e12.
// With the third column's rounding at 0.9 of its length over the margin it
// is still measured; at 1.1 it is not, and before the rounding of such a
// column raised the others' tolerance past every singular value (a rate on
// its bound whose term had vanished at every point left all five of
// Osborne 1's parameters undetermined).
TEST(FitUncertaintyThresholds, AColumnOfRoundingOnlyIsUndeterminedAndTheOthersKeepTheirErrors) {
  Eigen::MatrixXd j = Eigen::MatrixXd::Zero(4, 3);
  j(0, 0) = 3;
  j(1, 0) = 4;
  j(2, 1) = 2;
  j(3, 2) = 1e-12;
  for (const auto& [share, measured] : {std::pair{0.9, true}, std::pair{1.1, false}}) {
    SCOPED_TRACE(share);
    const std::vector<double> noise{0, 0, share * 1e-12 / fit::kNoiseMargin};
    const fit::Uncertainty u = fit::uncertaintyFrom(j, 1.0, noise);
    EXPECT_EQ(u.undetermined, (std::vector<bool>{false, false, !measured}));
    EXPECT_EQ(u.rank, measured ? 3 : 2);
    ASSERT_TRUE(u.standardErrors[0] && u.standardErrors[1]);
    EXPECT_NEAR(*u.standardErrors[0], 0.2, 1e-15);
    EXPECT_NEAR(*u.standardErrors[1], 0.5, 1e-15);
    EXPECT_EQ(u.standardErrors[2].has_value(), measured);
    if (measured) {
      EXPECT_NEAR(*u.standardErrors[2], 1e12, 1e-3);
    }
  }
}

// With a parameter fixed, the undetermined ones are named by their own
// names: a·t + b·t + c with c fixed leaves a and b, not a shifted pair.
TEST(FitUncertaintyThresholds, UndeterminedParametersAreNamedWhenOthersAreFixed) {
  std::vector<double> t, y;
  for (int k = 0; k < 9; ++k) {
    t.push_back(k / 4.0);
    y.push_back(0.3 + 0.7 * t.back() + 0.01 * std::sin(3.0 * k));
  }
  std::vector<double> values(t.size());
  const fit::ModelFunction model = [&](std::span<const double> x) {
    for (std::size_t i = 0; i < t.size(); ++i) values[i] = x[0] + x[1] * t[i] + x[2] * t[i];
    return std::span<const double>(values);
  };
  std::vector<FitParameter> parameters{{"c", 0.3}, {"a", 0.2}, {"b", 0.4}};
  parameters[0].fixed = true;
  const fit::FitResult fit = fit::fitModel(model, {y, {}}, parameters);
  ASSERT_TRUE(fit.converged) << fit.message;
  EXPECT_EQ(fit.undetermined, (std::vector<std::string>{"a", "b"}));
  EXPECT_NE(fit.message.find("do not determine a, b"), std::string::npos) << fit.message;
}

}  // namespace
