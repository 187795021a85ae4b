// Osb1Simul_ through the substitute host: values against hand-derived cases
// and an extended-precision evaluation of the published formula, and the
// skeleton's re-reading of the count.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "tests/CurveLayouts.h"
#include "tests/ModuleUnderTest.h"

namespace {

using testing_support::callSimul;
using testing_support::entries;

constexpr double kInf = std::numeric_limits<double>::infinity();

host::CallLayout osborne1Layout(std::int32_t count, const std::array<double, 5>& x,
                                const std::vector<double>& t, std::size_t outputLength) {
  return testing_support::curveLayout("Osb1", count, x, t, outputLength);
}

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
  LookupTable lookups{table.data(), 8, {0, 0, 0}, nullptr};
  entries("Osb1").simul(&lookups, nullptr, nullptr, nullptr, nullptr, nullptr, real.data(),
                        result.data(), intData, nullptr);

  EXPECT_EQ(result[0], 1.0);
  EXPECT_EQ(result[1], 1.0);
  EXPECT_TRUE(host::isRealCanary(result[2]));
}

using ExactCase = testing_support::CurveCase<5>;

class Osborne1Exact : public testing::TestWithParam<ExactCase> {};

TEST_P(Osborne1Exact, MatchesHandDerivedValue) {
  const ExactCase& c = GetParam();
  const double y = testing_support::curveValue("Osb1", c.x, c.t);
  EXPECT_TRUE(testing_support::exactly(y, c.expected)) << y << " != " << c.expected;
}

// With x2 = x3 = 1e-16 and both exponentials 1, (x1 + x2) + x3 is exactly 1
// (each addition rounds back to 1), while x1 + (x2 + x3) is 1 + 2^-52.
constexpr double kTiny = 1e-16;
static_assert(1.0 + kTiny == 1.0 && 1.0 + (kTiny + kTiny) != 1.0);

INSTANTIATE_TEST_SUITE_P(
    Cases, Osborne1Exact,
    testing::Values(
        ExactCase{"AtTimeZeroTermsAddLeftToRight", {1.0, kTiny, kTiny, 0.3, 0.7}, 0.0, 1.0},
        ExactCase{"ZeroRatesTermsAddLeftToRight", {1.0, kTiny, kTiny, 0.0, 0.0}, 123.0, 1.0},
        ExactCase{"StartPointAtTimeZero", {0.5, 1.5, -1.0, 0.01, 0.02}, 0.0, 1.0},
        ExactCase{"BothExponentialsUnderflow", {0.25, 3.0, -7.0, 1.0, 1.0}, 1e4, 0.25},
        ExactCase{"ZeroTimesOverflowIsNaN", {0.25, 0.0, 1.0, -1.0, 0.5}, 1000.0, std::nan("")},
        ExactCase{"OverflowGivesInfinity", {0.25, 2.0, 1.0, -1.0, 0.5}, 1000.0, kInf},
        ExactCase{"OpposedInfinitiesGiveNaN", {0.25, 1.0, -1.0, -1.0, -1.0}, 1000.0,
                  std::nan("")},
        ExactCase{"NaNAbscissaPropagates", {0.25, 1.0, 1.0, 1.0, 1.0}, std::nan(""),
                  std::nan("")}),
    [](const testing::TestParamInfo<ExactCase>& info) { return info.param.name; });

TEST(Osborne1Values, AgreeWithExtendedPrecisionFormula) {
  // The published starting point and solution, at the published abscissae,
  // plus a point far from both.
  const std::vector<std::array<double, 5>> parameterSets{
      {0.5, 1.5, -1.0, 0.01, 0.02},
      {0.3754100, 1.9358469, -1.4646871, 0.0128675, 0.0221227},
      {-2.0, 0.75, 3.25, -0.004, 0.3}};
  std::vector<double> t;
  for (int i = 0; i < 33; ++i) t.push_back(10.0 * i);

  for (const auto& x : parameterSets) {
    host::CallLayout layout = osborne1Layout(33, x, t, 33);
    callSimul(entries("Osb1"), layout);
    ASSERT_EQ(layout.damage(), std::vector<std::string>{});
    const auto y = layout.outputArray(1);
    for (std::size_t i = 0; i < t.size(); ++i) {
      const long double ti = t[i];
      const long double term2 = x[1] * std::exp(-static_cast<long double>(x[3]) * ti);
      const long double term3 = x[2] * std::exp(-static_cast<long double>(x[4]) * ti);
      const long double exact = x[0] + term2 + term3;
      // Each exponential within an ulp or two, then two roundings: the error
      // is a few units of the largest term, whatever the sum cancels.
      const long double scale = std::fabs(x[0]) + std::fabs(term2) + std::fabs(term3);
      const double bound = 4 * std::numeric_limits<double>::epsilon() * static_cast<double>(scale);
      EXPECT_NEAR(y[i], static_cast<double>(exact), bound) << "t=" << t[i];
    }
  }
}

}  // namespace
