// The curves' values through the substitute host: each curve's
// hand-derived exact rows and its published formula evaluated in extended
// precision (from the model expectations), an infinite value and a finite
// one in the same call, and the count read again before every point.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <vector>

#include "description/ModelExpectations.h"
#include "reference/ReferenceCall.h"
#include "tests/support/CurveLayouts.h"
#include "tests/support/ModuleUnderTest.h"

namespace {

using testing_support::callSimul;
using testing_support::curveLayout;
using testing_support::entries;
using testing_support::ModelExpectations;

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

// Each curve's aliasing setup (its parameters, and abscissae whose point 1
// is exact with zero low 32 bits), with its reference formula.
std::vector<const ModelExpectations*> curvesWithAliasingSetups() {
  std::vector<const ModelExpectations*> curves;
  for (const ModelExpectations& model : testing_support::modelExpectations()) {
    if (model.aliasing.abscissae.size() >= 3 && reference::curveModel(model.prefix)) curves.push_back(&model);
  }
  return curves;
}

class CurveWrites : public testing::TestWithParam<const ModelExpectations*> {};

TEST_P(CurveWrites, CountIsReadAgainBeforeEveryPoint) {
  // The host's integer array overlaps the output array here: the count is
  // the low half of output element 1, so storing point 1 (a value whose
  // low 32 bits are zero) sets the count to 0 and ends the loop. An entry
  // that read the count once would go on to write element 2.
  const ModelExpectations& model = *GetParam();
  const reference::CurveModel& curve = *reference::curveModel(model.prefix);
  const std::vector<double>& x = model.aliasing.parameters;
  const std::vector<double>& t = model.aliasing.abscissae;
  ASSERT_EQ(x.size(), curve.parameterProperties.size());
  const double y0 = curve.value(t[0], x.data()), y1 = curve.value(t[1], x.data());
  std::int32_t lowHalf = 0;
  std::memcpy(&lowHalf, &y1, sizeof lowHalf);
  ASSERT_EQ(lowHalf, 0) << "point 1, " << y1 << ", does not end the loop";

  const double canary = host::realCanary();
  std::array<double, 3> result{canary, canary, canary};
  std::int32_t count = 3;
  std::memcpy(&result[1], &count, sizeof count);
  auto* intData = reinterpret_cast<std::int32_t*>(&result[1]);

  // x1, x2, ... then t.
  std::vector<double> real(x);
  real.insert(real.end(), t.begin(), t.begin() + 3);
  std::vector<LookupEntry> table{{kLookupProperty, 13, 0}};
  for (std::size_t k = 0; k < x.size(); ++k) {
    table.push_back({kLookupProperty, curve.parameterProperties[k], static_cast<std::int32_t>(k)});
  }
  table.push_back({kLookupInput, 1, static_cast<std::int32_t>(x.size())});
  table.push_back({kLookupOutput, 1, 0});
  LookupTable lookups{table.data(), static_cast<std::int32_t>(table.size()), {0, 0, 0}, 0, {}};
  entries(model.prefix).simul(&lookups, nullptr, nullptr, nullptr, nullptr, nullptr, real.data(), result.data(),
                              intData, nullptr);

  EXPECT_TRUE(testing_support::sameBits(result[0], y0)) << result[0] << " != " << y0;
  EXPECT_TRUE(testing_support::sameBits(result[1], y1)) << result[1] << " != " << y1;
  EXPECT_TRUE(host::isRealCanary(result[2]));
}

INSTANTIATE_TEST_SUITE_P(Curves, CurveWrites, testing::ValuesIn(curvesWithAliasingSetups()),
                         [](const testing::TestParamInfo<const ModelExpectations*>& info) {
                           return info.param->prefix;
                         });

// Two of a curve's rows at the same parameters, the first infinite and the
// second finite, evaluated in one call in that order.
struct InfiniteThenFinite {
  std::string prefix;
  testing_support::ValueRow infinite, finite;
};

void PrintTo(const InfiniteThenFinite& c, std::ostream* os) {
  *os << c.prefix << "_" << c.infinite.name << "_" << c.finite.name;
}

std::vector<InfiniteThenFinite> infiniteThenFinite() {
  std::vector<InfiniteThenFinite> cases;
  for (const ModelExpectations& model : testing_support::modelExpectations()) {
    if (model.catalog.kind != std::string("curve")) continue;
    for (const testing_support::ValueRow& infinite : model.values) {
      if (!std::isinf(infinite.expected) || !std::isfinite(infinite.point.at(0))) continue;
      for (const testing_support::ValueRow& finite : model.values) {
        if (std::isfinite(finite.expected) && std::isfinite(finite.point.at(0)) &&
            finite.parameters == infinite.parameters) {
          cases.push_back({model.prefix, infinite, finite});
        }
      }
    }
  }
  return cases;
}

class CurveValues : public testing::TestWithParam<InfiniteThenFinite> {};

TEST_P(CurveValues, EvaluationGoesOnAfterAnInfiniteValue) {
  const InfiniteThenFinite& c = GetParam();
  const std::vector<double> t{c.infinite.point[0], c.finite.point[0]};
  host::CallLayout layout = curveLayout(c.prefix, 2, c.infinite.parameters, t, 2);
  callSimul(entries(c.prefix), layout);
  const auto y = layout.outputArray(1);
  EXPECT_EQ(y[0], c.infinite.expected);
  EXPECT_TRUE(testing_support::exactly(y[1], c.finite.expected)) << y[1] << " != " << c.finite.expected;
}

INSTANTIATE_TEST_SUITE_P(Rows, CurveValues, testing::ValuesIn(infiniteThenFinite()),
                         [](const testing::TestParamInfo<InfiniteThenFinite>& info) {
                           return info.param.prefix + "_" + info.param.infinite.name + "_Then_" +
                                  info.param.finite.name;
                         });

}  // namespace
