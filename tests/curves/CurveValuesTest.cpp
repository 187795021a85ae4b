// The three curves' values through the substitute host: one table of
// hand-derived exact cases, one table of the published formulas evaluated
// in extended precision, and the cases of one curve that need a call of
// their own.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <vector>

#include "tests/support/CurveLayouts.h"
#include "tests/support/ModuleUnderTest.h"

namespace {

using testing_support::callSimul;
using testing_support::curveLayout;
using testing_support::entries;

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::nan("");
// Vanishes when added to 1 on its own; two of them summed first do not.
constexpr double kTiny = 1e-16;
static_assert(1.0 + kTiny == 1.0 && 1.0 + (kTiny + kTiny) != 1.0);
static_assert(((1.0 + kTiny) + kTiny) + kTiny == 1.0 && 1.0 + (kTiny + kTiny + kTiny) != 1.0);

// A value at one point, derived by hand: NaN expects any NaN.
struct ExactCase {
  const char* name;
  const char* model;
  std::vector<double> x;  // x1, x2, ...
  double t;
  double expected;
};

void PrintTo(const ExactCase& c, std::ostream* os) { *os << c.model << "_" << c.name; }

class CurveExact : public testing::TestWithParam<ExactCase> {};

TEST_P(CurveExact, MatchesHandDerivedValue) {
  const ExactCase& c = GetParam();
  const double y = testing_support::curveValue(c.model, c.x, c.t);
  EXPECT_TRUE(testing_support::exactly(y, c.expected)) << y << " != " << c.expected;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CurveExact,
    testing::Values(
        // Osborne 1. With x2 = x3 = 1e-16 and both exponentials 1,
        // (x1 + x2) + x3 is exactly 1, while x1 + (x2 + x3) is 1 + 2^-52.
        ExactCase{"AtTimeZeroTermsAddLeftToRight", "Osb1", {1.0, kTiny, kTiny, 0.3, 0.7}, 0.0, 1.0},
        ExactCase{"ZeroRatesTermsAddLeftToRight", "Osb1", {1.0, kTiny, kTiny, 0.0, 0.0}, 123.0, 1.0},
        ExactCase{"StartPointAtTimeZero", "Osb1", {0.5, 1.5, -1.0, 0.01, 0.02}, 0.0, 1.0},
        ExactCase{"BothExponentialsUnderflow", "Osb1", {0.25, 3.0, -7.0, 1.0, 1.0}, 1e4, 0.25},
        ExactCase{"ZeroTimesOverflowIsNaN", "Osb1", {0.25, 0.0, 1.0, -1.0, 0.5}, 1000.0, kNaN},
        ExactCase{"OverflowGivesInfinity", "Osb1", {0.25, 2.0, 1.0, -1.0, 0.5}, 1000.0, kInf},
        ExactCase{"OpposedInfinitiesGiveNaN", "Osb1", {0.25, 1.0, -1.0, -1.0, -1.0}, 1000.0, kNaN},
        ExactCase{"NaNAbscissaPropagates", "Osb1", {0.25, 1.0, 1.0, 1.0, 1.0}, kNaN, kNaN},
        // Osborne 2. At a centre the exponent is 0 and the term is its
        // coefficient; the other coefficients are 0 and add nothing.
        ExactCase{"AtFirstCentre", "Osb2", {0, 0.37, 0, 0, 0.6, 3, 5, 7, 2.25, 4.5, 5.5}, 2.25, 0.37},
        ExactCase{"AtSecondCentre", "Osb2", {0, 0, 0.41, 0, 0.6, 3, 5, 7, 2, 4.25, 5.5}, 4.25, 0.41},
        ExactCase{"AtThirdCentre", "Osb2", {0, 0, 0, 0.43, 0.6, 3, 5, 7, 2, 4.5, 5.75}, 5.75, 0.43},
        // 1e-16 coefficients vanish when added to 1 one at a time, first
        // to last; summed in any other order they would show.
        ExactCase{"AllRatesZeroSumFirstToLast", "Osb2",
                  {1.0, kTiny, kTiny, kTiny, 0, 0, 0, 0, 2, 4.5, 5.5}, 3.3, 1.0},
        // x2's bell, 100 from its centre with width 3: e^-30000 is 0.
        ExactCase{"FarFromCentreUnderflows", "Osb2",
                  {0.5, 7.0, 0.25, 0.125, 0, 3, 0, 0, 2, 4.5, 5.5}, 102.0, 0.875},
        ExactCase{"NegativeWidthOverflows", "Osb2",
                  {0.5, 7.0, 0.25, 0.125, 0, -3, 0, 0, 2, 4.5, 5.5}, 102.0, kInf},
        ExactCase{"NegativeWidthZeroCoefficientIsNaN", "Osb2",
                  {0.5, 0.0, 0.25, 0.125, 0, -3, 0, 0, 2, 4.5, 5.5}, 102.0, kNaN},
        ExactCase{"AtTimeZeroDecayIsX1", "Osb2", {0.75, 0, 0, 0, 0.6, 3, 5, 7, 2, 4.5, 5.5}, 0.0, 0.75},
        // Bard. 8 / (8·0.25 + 0.75·8) + 0.5 = 8/8 + 0.5.
        ExactCase{"AtEightWIsT", "Bard", {0.5, 0.25, 0.75}, 8.0, 1.5},
        // Just above 8, t = 8 + 2^-49 and w = 16 − t = 8 − 2^-49 (both
        // exact). With x2 = 0 the value is t / w = 1 + 2^-51 (rounded);
        // w = t would give 1.
        ExactCase{"JustAboveEightWIsSixteenMinusT", "Bard", {0.0, 0.0, 1.0}, 8.0 + 0x1p-49,
                  1.0 + 0x1p-51},
        ExactCase{"AtSixteenDenominatorIsZero", "Bard", {0.5, 0.25, 0.75}, 16.0, kInf},
        ExactCase{"ZeroOverZeroIsNaN", "Bard", {0.5, 0.0, 2.0}, 0.0, kNaN},
        ExactCase{"AtTimeZeroValueIsX1", "Bard", {0.3, 0.25, 0.75}, 0.0, 0.3},
        // w = 16 − 20 = −4: 20 / (−4·0.25 + 0.75·(−4)) + 0.5 = −5 + 0.5.
        ExactCase{"AboveSixteenAsWritten", "Bard", {0.5, 0.25, 0.75}, 20.0, -4.5},
        // w = t = 1: 1 / (15 + 1) + 1, the published start at t = 1.
        ExactCase{"StartPointAtOne", "Bard", {1.0, 1.0, 1.0}, 1.0, 1.0625},
        ExactCase{"NaNAbscissa", "Bard", {0.5, 0.25, 0.75}, kNaN, kNaN},
        ExactCase{"PlusInfinity", "Bard", {0.5, 1.0, 1.0}, kInf, kNaN},
        ExactCase{"MinusInfinity", "Bard", {0.5, 1.0, 1.0}, -kInf, kNaN}),
    [](const testing::TestParamInfo<ExactCase>& info) {
      return std::string(info.param.model) + "_" + info.param.name;
    });

// The published formula summed in extended precision, and the sum of the
// terms' magnitudes, which bounds the rounding error of the double
// evaluation.
struct Extended {
  long double value;
  long double scale;
};

Extended sum(std::initializer_list<long double> terms) {
  Extended e{0, 0};
  for (long double term : terms) {
    e.value += term;
    e.scale += std::fabs(term);
  }
  return e;
}

Extended osborne1(const std::vector<double>& x, double t) {
  const long double s = t;
  return sum({x[0], x[1] * std::exp(-static_cast<long double>(x[3]) * s),
              x[2] * std::exp(-static_cast<long double>(x[4]) * s)});
}

Extended osborne2(const std::vector<double>& x, double t) {
  const long double s = t;
  return sum({x[0] * std::exp(-x[4] * s), x[1] * std::exp(-x[5] * (s - x[8]) * (s - x[8])),
              x[2] * std::exp(-x[6] * (s - x[9]) * (s - x[9])),
              x[3] * std::exp(-x[7] * (s - x[10]) * (s - x[10]))});
}

Extended bard(const std::vector<double>& x, double t) {
  const long double s = t;
  const long double w = s > 8 ? 16 - s : s;
  return sum({s / ((16 - s) * x[1] + x[2] * w), x[0]});
}

// first, first + 1, ... times the step, or divided by the divisor.
std::vector<double> range(int count, double first, double step, double divisor = 1) {
  std::vector<double> values;
  for (int k = 0; k < count; ++k) values.push_back((first + k) * step / divisor);
  return values;
}

struct ExtendedCase {
  const char* model;
  std::vector<std::vector<double>> parameterSets;
  std::vector<double> t;
  Extended (*formula)(const std::vector<double>& x, double t);
  // Each exponential within an ulp or two, then a rounding per operation:
  // the error is a few units of the largest term, whatever the sum cancels.
  double epsilons;
};

void PrintTo(const ExtendedCase& c, std::ostream* os) { *os << c.model; }

class CurveExtendedPrecision : public testing::TestWithParam<ExtendedCase> {};

TEST_P(CurveExtendedPrecision, AgreesWithThePublishedFormula) {
  const ExtendedCase& c = GetParam();
  for (const std::vector<double>& x : c.parameterSets) {
    host::CallLayout layout =
        curveLayout(c.model, static_cast<std::int32_t>(c.t.size()), x, c.t, c.t.size());
    callSimul(entries(c.model), layout);
    ASSERT_EQ(layout.damage(), std::vector<std::string>{});
    const auto y = layout.outputArray(1);
    for (std::size_t i = 0; i < c.t.size(); ++i) {
      const Extended e = c.formula(x, c.t[i]);
      const double bound = c.epsilons * std::numeric_limits<double>::epsilon() *
                           static_cast<double>(e.scale);
      EXPECT_NEAR(y[i], static_cast<double>(e.value), bound) << "x1=" << x[0] << " t=" << c.t[i];
    }
  }
}

std::vector<double> bardAbscissae() {
  // The published ones, and t around the switch and beyond 16.
  std::vector<double> t = range(15, 1, 1);  // 1 .. 15
  t.insert(t.end(), {7.999, 8.001, 15.5, 16.5, 40.0});
  return t;
}

// The published starting points and solutions at the published abscissae,
// plus a point far from both; Osborne 2's first set has every parameter
// different, so reading any one from another's property moves the values
// far beyond rounding.
INSTANTIATE_TEST_SUITE_P(
    Models, CurveExtendedPrecision,
    testing::Values(
        ExtendedCase{"Osb1",
                     {{0.5, 1.5, -1.0, 0.01, 0.02},
                      {0.3754100, 1.9358469, -1.4646871, 0.0128675, 0.0221227},
                      {-2.0, 0.75, 3.25, -0.004, 0.3}},
                     range(33, 0, 10),  // 0, 10, ..., 320
                     osborne1,
                     4},
        ExtendedCase{"Osb2",
                     {{1.31, 0.67, 0.59, 0.73, 0.61, 2.9, 5.1, 6.8, 2.05, 4.45, 5.55},
                      {1.30998, 0.431554, 0.633662, 0.599431, 0.754183, 0.904289, 1.36581,
                       4.82370, 2.39869, 4.56887, 5.67534}},
                     range(65, 0, 1, 10),  // k/10
                     osborne2,
                     16},
        ExtendedCase{"Bard", {{1.0, 1.0, 1.0}, {0.0824106, 1.13304, 2.34370}}, bardAbscissae(),
                     bard, 4}),
    [](const testing::TestParamInfo<ExtendedCase>& info) { return std::string(info.param.model); });

TEST(Osborne1Writes, CountIsReadAgainBeforeEveryPoint) {
  // The host's integer array overlaps the output array here: the count is
  // the low half of output element 1, so storing point 1 (the value 1.0,
  // whose low 32 bits are zero) sets the count to 0 and ends the loop.
  // An entry that read the count once would go on to write element 2.
  const double canary = host::realCanary();
  std::array<double, 3> result{canary, canary, canary};
  std::int32_t count = 3;
  std::memcpy(&result[1], &count, sizeof count);
  auto* intData = reinterpret_cast<std::int32_t*>(&result[1]);

  std::array<double, 8> real{1.0, 0.0, 0.0, 0.0, 0.0, 5.0, 6.0, 7.0};  // x1..x5, t
  const std::array<LookupEntry, 8> table{{{kLookupProperty, 13, 0},
                                          {kLookupProperty, 15, 0},
                                          {kLookupProperty, 18, 1},
                                          {kLookupProperty, 19, 2},
                                          {kLookupProperty, 20, 3},
                                          {kLookupProperty, 21, 4},
                                          {kLookupInput, 1, 5},
                                          {kLookupOutput, 1, 0}}};
  LookupTable lookups{table.data(), 8, {0, 0, 0}, 0, {}};
  entries("Osb1").simul(&lookups, nullptr, nullptr, nullptr, nullptr, nullptr, real.data(),
                        result.data(), intData, nullptr);

  EXPECT_EQ(result[0], 1.0);
  EXPECT_EQ(result[1], 1.0);
  EXPECT_TRUE(host::isRealCanary(result[2]));
}

TEST(Osborne2Values, EvaluationGoesOnAfterAnOverflow) {
  const std::vector<double> x{0.5, 7.0, 0.25, 0.125, 0, -3, 0, 0, 2, 4.5, 5.5};
  const std::vector<double> t{102.0, 2.0};
  host::CallLayout layout = curveLayout("Osb2", 2, x, t, 2);
  callSimul(entries("Osb2"), layout);
  const auto y = layout.outputArray(1);
  EXPECT_EQ(y[0], kInf);
  EXPECT_EQ(y[1], ((0.5 + 7.0) + 0.25) + 0.125);  // at x2's centre, other rates 0
}

}  // namespace
