// Osb2Simul_: the parameter mapping (properties 15..25 carry the eleven
// parameters out of order), hand-derived exact cases and the published
// formula in extended precision.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "tests/CurveLayouts.h"
#include "tests/ModuleUnderTest.h"

namespace {

using X = std::array<double, 11>;  // x1..x11
constexpr double kInf = std::numeric_limits<double>::infinity();


// The published formula, summed in extended precision, and the sum of the
// terms' magnitudes for an error bound.
struct Reference {
  long double value;
  long double scale;
};

Reference reference(const X& x, double t) {
  const long double s = t;
  const long double terms[] = {
      x[0] * std::exp(-x[4] * s),
      x[1] * std::exp(-x[5] * (s - x[8]) * (s - x[8])),
      x[2] * std::exp(-x[6] * (s - x[9]) * (s - x[9])),
      x[3] * std::exp(-x[7] * (s - x[10]) * (s - x[10])),
  };
  Reference r{0, 0};
  for (long double term : terms) {
    r.value += term;
    r.scale += std::fabs(term);
  }
  return r;
}

TEST(Osborne2Values, ElevenDistinctParametersMapToTheirProperties) {
  // Every parameter different, so reading any one from another's property
  // moves the values far beyond rounding. The second set is the published
  // solution.
  const std::vector<X> sets{
      {1.31, 0.67, 0.59, 0.73, 0.61, 2.9, 5.1, 6.8, 2.05, 4.45, 5.55},
      {1.30998, 0.431554, 0.633662, 0.599431, 0.754183, 0.904289, 1.36581, 4.82370, 2.39869,
       4.56887, 5.67534}};
  std::vector<double> t;
  for (int k = 0; k < 65; ++k) t.push_back(k / 10.0);

  for (const X& x : sets) {
    host::CallLayout layout = testing_support::curveLayout("Osb2", 65, x, t, 65);
    testing_support::callSimul(testing_support::entries("Osb2"), layout);
    ASSERT_EQ(layout.damage(), std::vector<std::string>{});
    const auto y = layout.outputArray(1);
    for (std::size_t i = 0; i < t.size(); ++i) {
      const Reference r = reference(x, t[i]);
      // Four exponentials and their arguments, each within a few ulps.
      const double bound =
          16 * std::numeric_limits<double>::epsilon() * static_cast<double>(r.scale);
      EXPECT_NEAR(y[i], static_cast<double>(r.value), bound) << "t=" << t[i];
    }
  }
}

using ExactCase = testing_support::CurveCase<11>;

class Osborne2Exact : public testing::TestWithParam<ExactCase> {};

TEST_P(Osborne2Exact, MatchesHandDerivedValue) {
  const ExactCase& c = GetParam();
  const double y = testing_support::curveValue("Osb2", c.x, c.t);
  EXPECT_TRUE(testing_support::exactly(y, c.expected)) << y << " != " << c.expected;
}

// Coefficients 1e-16 vanish when added to 1 one at a time, first to last;
// summed in any other order they would show.
constexpr double kTiny = 1e-16;
static_assert(((1.0 + kTiny) + kTiny) + kTiny == 1.0 && 1.0 + (kTiny + kTiny + kTiny) != 1.0);

INSTANTIATE_TEST_SUITE_P(
    Cases, Osborne2Exact,
    testing::Values(
        // At a centre the exponent is 0 and the term is its coefficient;
        // the other coefficients are 0 and add nothing.
        ExactCase{"AtFirstCentre", {0, 0.37, 0, 0, 0.6, 3, 5, 7, 2.25, 4.5, 5.5}, 2.25, 0.37},
        ExactCase{"AtSecondCentre", {0, 0, 0.41, 0, 0.6, 3, 5, 7, 2, 4.25, 5.5}, 4.25, 0.41},
        ExactCase{"AtThirdCentre", {0, 0, 0, 0.43, 0.6, 3, 5, 7, 2, 4.5, 5.75}, 5.75, 0.43},
        ExactCase{"AllRatesZeroSumFirstToLast",
                  {1.0, kTiny, kTiny, kTiny, 0, 0, 0, 0, 2, 4.5, 5.5}, 3.3, 1.0},
        // x2's bell, 100 from its centre with width 3: e^-30000 is 0.
        ExactCase{"FarFromCentreUnderflows", {0.5, 7.0, 0.25, 0.125, 0, 3, 0, 0, 2, 4.5, 5.5},
                  102.0, 0.875},
        ExactCase{"NegativeWidthOverflows", {0.5, 7.0, 0.25, 0.125, 0, -3, 0, 0, 2, 4.5, 5.5},
                  102.0, kInf},
        ExactCase{"NegativeWidthZeroCoefficientIsNaN",
                  {0.5, 0.0, 0.25, 0.125, 0, -3, 0, 0, 2, 4.5, 5.5}, 102.0, std::nan("")},
        ExactCase{"AtTimeZeroDecayIsX1", {0.75, 0, 0, 0, 0.6, 3, 5, 7, 2, 4.5, 5.5}, 0.0, 0.75}),
    [](const testing::TestParamInfo<ExactCase>& info) { return info.param.name; });

TEST(Osborne2Values, EvaluationGoesOnAfterAnOverflow) {
  const X x{0.5, 7.0, 0.25, 0.125, 0, -3, 0, 0, 2, 4.5, 5.5};
  const std::vector<double> t{102.0, 2.0};
  host::CallLayout layout = testing_support::curveLayout("Osb2", 2, x, t, 2);
  testing_support::callSimul(testing_support::entries("Osb2"), layout);
  const auto y = layout.outputArray(1);
  EXPECT_EQ(y[0], kInf);
  EXPECT_EQ(y[1], ((0.5 + 7.0) + 0.25) + 0.125);  // at x2's centre, other rates 0
}

}  // namespace
