// The curves' values through the substitute host: each curve's
// hand-derived exact rows and its published formula evaluated in extended
// precision (from the model expectations), and the cases of one curve that
// need a call of their own.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <vector>

#include "description/ModelExpectations.h"
#include "tests/support/CurveLayouts.h"
#include "tests/support/ModuleUnderTest.h"

namespace {

using testing_support::callSimul;
using testing_support::curveLayout;
using testing_support::entries;
using testing_support::ModelExpectations;

constexpr double kInf = std::numeric_limits<double>::infinity();

// The curves' rows of the model expectations.
struct ValueCase {
  std::string prefix;
  testing_support::ValueRow row;
};

void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.prefix << "_" << c.row.name; }

std::vector<ValueCase> valueCases() {
  std::vector<ValueCase> cases;
  for (const ModelExpectations& model : testing_support::modelExpectations()) {
    if (model.catalog.kind != std::string("curve")) continue;
    for (const testing_support::ValueRow& row : model.values) cases.push_back({model.prefix, row});
  }
  return cases;
}

class CurveExact : public testing::TestWithParam<ValueCase> {};

TEST_P(CurveExact, MatchesHandDerivedValue) {
  const ValueCase& c = GetParam();
  ASSERT_EQ(c.row.point.size(), 1u) << "a curve's point is its abscissa";
  const double y = testing_support::curveValue(c.prefix, c.row.parameters, c.row.point[0]);
  EXPECT_TRUE(testing_support::exactly(y, c.row.expected)) << y << " != " << c.row.expected;
}

INSTANTIATE_TEST_SUITE_P(Rows, CurveExact, testing::ValuesIn(valueCases()),
                         [](const testing::TestParamInfo<ValueCase>& info) {
                           return info.param.prefix + "_" + info.param.row.name;
                         });

// Each curve's formula in extended precision at its parameter sets and
// abscissae: each exponential within an ulp or two, then a rounding per
// operation, so the error is a few units of the largest term, whatever the
// sum cancels.
std::vector<const ModelExpectations*> extendedCases() {
  std::vector<const ModelExpectations*> cases;
  for (const ModelExpectations& model : testing_support::modelExpectations()) {
    if (model.extendedPrecision.formula) cases.push_back(&model);
  }
  return cases;
}

class CurveExtendedPrecision : public testing::TestWithParam<const ModelExpectations*> {};

TEST_P(CurveExtendedPrecision, AgreesWithThePublishedFormula) {
  const ModelExpectations& model = *GetParam();
  const testing_support::ExtendedPrecisionRows& rows = model.extendedPrecision;
  const std::vector<double>& t = rows.abscissae;
  for (const std::vector<double>& x : rows.parameterSets) {
    host::CallLayout layout =
        curveLayout(model.prefix, static_cast<std::int32_t>(t.size()), x, t, t.size());
    callSimul(entries(model.prefix), layout);
    ASSERT_EQ(layout.damage(), std::vector<std::string>{});
    const auto y = layout.outputArray(1);
    for (std::size_t i = 0; i < t.size(); ++i) {
      const testing_support::Extended e = rows.formula(x, t[i]);
      const double bound =
          rows.epsilons * std::numeric_limits<double>::epsilon() * static_cast<double>(e.scale);
      EXPECT_NEAR(y[i], static_cast<double>(e.value), bound) << "x1=" << x[0] << " t=" << t[i];
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Models, CurveExtendedPrecision, testing::ValuesIn(extendedCases()),
                         [](const testing::TestParamInfo<const ModelExpectations*>& info) {
                           return info.param->prefix;
                         });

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
