// BardSimul_: the switch of w at t = 8, the zero denominators at t = 16 and
// t = 0, non-finite abscissae, and the formula in extended precision.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "tests/CurveLayouts.h"
#include "tests/ModuleUnderTest.h"

namespace {

using X = std::array<double, 3>;  // x1..x3
constexpr double kInf = std::numeric_limits<double>::infinity();

double bard(const X& x, double t) { return testing_support::curveValue("Bard", x, t); }

using ExactCase = testing_support::CurveCase<3>;

class BardExact : public testing::TestWithParam<ExactCase> {};

TEST_P(BardExact, MatchesHandDerivedValue) {
  const ExactCase& c = GetParam();
  const double y = testing_support::curveValue("Bard", c.x, c.t);
  EXPECT_TRUE(testing_support::exactly(y, c.expected)) << y << " != " << c.expected;
}

// Just above 8, t = 8 + 2^-49 and w = 16 - t = 8 - 2^-49 (both exact).
// With x2 = 0 the value is t / w = 1 + 2^-51 (rounded); w = t would give 1.
const double kAbove8 = std::nextafter(8.0, 16.0);
static_assert(8.0 + 0x1p-49 > 8.0);

INSTANTIATE_TEST_SUITE_P(
    Cases, BardExact,
    testing::Values(
        // 8 / (8·0.25 + 0.75·8) + 0.5 = 8/8 + 0.5
        ExactCase{"AtEightWIsT", {0.5, 0.25, 0.75}, 8.0, 1.5},
        ExactCase{"JustAboveEightWIsSixteenMinusT", {0.0, 0.0, 1.0}, 8.0 + 0x1p-49, 1.0 + 0x1p-51},
        ExactCase{"AtSixteenDenominatorIsZero", {0.5, 0.25, 0.75}, 16.0, kInf},
        ExactCase{"ZeroOverZeroIsNaN", {0.5, 0.0, 2.0}, 0.0, std::nan("")},
        ExactCase{"AtTimeZeroValueIsX1", {0.3, 0.25, 0.75}, 0.0, 0.3},
        // w = 16 - 20 = -4: 20 / (-4·0.25 + 0.75·(-4)) + 0.5 = -5 + 0.5
        ExactCase{"AboveSixteenAsWritten", {0.5, 0.25, 0.75}, 20.0, -4.5},
        // w = t = 1: 1 / (15 + 1) + 1, the published start at t = 1
        ExactCase{"StartPointAtOne", {1.0, 1.0, 1.0}, 1.0, 1.0625},
        ExactCase{"NaNAbscissa", {0.5, 0.25, 0.75}, std::nan(""), std::nan("")},
        ExactCase{"PlusInfinity", {0.5, 1.0, 1.0}, kInf, std::nan("")},
        ExactCase{"MinusInfinity", {0.5, 1.0, 1.0}, -kInf, std::nan("")}),
    [](const testing::TestParamInfo<ExactCase>& info) { return info.param.name; });

TEST(BardValues, NextDoubleAboveEightIsTheOneTheCaseUses) {
  EXPECT_EQ(kAbove8, 8.0 + 0x1p-49);
}

TEST(BardValues, AgreeWithExtendedPrecisionFormula) {
  // The published starting point and solution at the published abscissae,
  // and t around the switch and beyond 16.
  const std::vector<X> sets{{1.0, 1.0, 1.0}, {0.0824106, 1.13304, 2.34370}};
  std::vector<double> t;
  for (int k = 1; k <= 15; ++k) t.push_back(k);
  for (double extra : {7.999, 8.001, 15.5, 16.5, 40.0}) t.push_back(extra);

  for (const X& x : sets) {
    for (double ti : t) {
      const long double s = ti;
      const long double w = s > 8 ? 16 - s : s;
      const long double denominator = (16 - s) * x[1] + x[2] * w;
      const long double quotient = s / denominator;
      const long double exact = quotient + x[0];
      const double bound = 4 * std::numeric_limits<double>::epsilon() *
                           static_cast<double>(std::fabs(quotient) + std::fabs(x[0]));
      EXPECT_NEAR(bard(x, ti), static_cast<double>(exact), bound) << "t=" << ti;
    }
  }
}

}  // namespace
