// The surface skeleton, checked on every surface: sizing with wrapping
// 32-bit products, the lookups in order with the axes resolved after the
// grid, which coordinates each point takes, the coefficients read again
// for every point, and the axes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "reference/ReferenceCall.h"
#include "description/ModelExpectations.h"
#include "tests/support/ModuleUnderTest.h"
#include "tests/support/SurfaceLayouts.h"

namespace {

using testing_support::callSimul;
using testing_support::callSizeInit;
using testing_support::entries;
using testing_support::sameBits;
using testing_support::SurfaceSetup;
using testing_support::surfaceLayout;
using C = std::array<double, 6>;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The published formula, for checking which point got which coordinates.
double reference(const std::string& prefix, const C& c, double x, double y) {
  return reference::surfaceFormula(prefix)(x, y, c.data());
}

// The surfaces with expectations; each names coefficients with no zero
// denominator on the grids used here.
std::vector<std::string> surfaces() {
  std::vector<std::string> prefixes;
  for (const testing_support::ModelExpectations& model : testing_support::modelExpectations()) {
    if (model.contractCoefficients.size() == 6 && reference::surfaceFormula(model.prefix)) {
      prefixes.push_back(model.prefix);
    }
  }
  return prefixes;
}

const std::vector<std::string> kEvaluationLookups{
    "P1", "P2", "P3", "P4", "P5", "P6", "I2", "I3", "O2", "P11", "P12", "P28", "P31", "P29", "P32",
    "V1", "V2"};

class SurfaceContract : public testing::TestWithParam<std::string> {
 protected:
  std::string prefix() const { return GetParam(); }
  host::ModelEntries model() const { return entries(GetParam()); }
  // Coefficients with no zero denominators on the grids used here.
  C c() const {
    const std::vector<double>& given = testing_support::expectationsFor(prefix())->contractCoefficients;
    C coefficients;
    std::copy(given.begin(), given.end(), coefficients.begin());
    return coefficients;
  }
  double f(double x, double y) const { return reference(prefix(), c(), x, y); }

  void expectAll(std::span<const double> values, double expected, const char* what) {
    for (std::size_t i = 0; i < values.size(); ++i) {
      EXPECT_TRUE(sameBits(values[i], expected)) << what << "[" << i << "] = " << values[i];
    }
  }
  void expectUntouched(std::span<const double> values, const char* what) {
    for (std::size_t i = 0; i < values.size(); ++i) {
      EXPECT_TRUE(host::isRealCanary(values[i])) << what << "[" << i << "] written";
    }
  }
};

TEST_P(SurfaceContract, LooksUpAxesOnlyAfterTheGridIsWritten) {
  SurfaceSetup setup{c(), 3, 2, -1, 1, 0, 1};
  setup.xIn = {-1, 0, 1, -1, 0, 1};
  setup.yIn = {0, 0, 0, 1, 1, 1};
  setup.zLength = 6;
  setup.xAxisLength = 3;
  setup.yAxisLength = 2;
  host::CallLayout layout = surfaceLayout(setup);
  host::LookupRecorder recorder;
  int axisLookups = 0;
  recorder.setObserver([&](const LookupRecord& record) {
    const auto z = layout.outputArray(2);
    const bool gridWritten = std::none_of(z.begin(), z.end(), host::isRealCanary);
    if (record.kind != kLookupVariable) {
      EXPECT_TRUE(std::all_of(z.begin(), z.end(), host::isRealCanary))
          << "grid written before lookup " << host::lookupLabel(record);
      return;
    }
    ++axisLookups;
    EXPECT_TRUE(gridWritten) << host::lookupLabel(record) << " before the grid";
    for (int v : {1, 2}) {
      const auto axis = layout.variableArray(v);
      EXPECT_TRUE(std::all_of(axis.begin(), axis.end(), host::isRealCanary))
          << "axis written before " << host::lookupLabel(record);
    }
  });
  callSimul(model(), layout, &recorder);
  EXPECT_EQ(recorder.labels(), kEvaluationLookups);
  EXPECT_EQ(recorder.wrongAddress(testing_support::module().typeidentif()), "");
  EXPECT_EQ(axisLookups, 2);
  EXPECT_EQ(layout.damage(), std::vector<std::string>{});
}

TEST_P(SurfaceContract, GridValuesComeFromTheInputArraysNotTheAxes) {
  // Coordinates that no axis rule would produce, and starts and ends that
  // disagree with them.
  SurfaceSetup setup{c(), 3, 2, 100, 200, -50, -60};
  setup.xIn = {0.5, -1.25, 2, 3, -0.75, 1};
  setup.yIn = {-2, 1.5, 0.25, -1, 4, 0};
  setup.zLength = 6;
  setup.xAxisLength = 3;
  setup.yAxisLength = 2;
  host::CallLayout layout = surfaceLayout(setup);
  const host::HostArrays before = layout.snapshot();
  callSimul(model(), layout);

  const auto z = layout.outputArray(2);
  for (std::size_t j = 0; j < 6; ++j) {
    EXPECT_TRUE(sameBits(z[j], f(setup.xIn[j], setup.yIn[j]))) << "point " << j;
  }
  const auto xAxis = layout.variableArray(1);
  const auto yAxis = layout.variableArray(2);
  EXPECT_EQ(std::vector<double>(xAxis.begin(), xAxis.end()), (std::vector<double>{100, 150, 200}));
  EXPECT_EQ(std::vector<double>(yAxis.begin(), yAxis.end()), (std::vector<double>{-50, -60}));
  EXPECT_EQ(layout.damage(), std::vector<std::string>{});
  host::HostArrays after = layout.snapshot();
  after.resultData = before.resultData;
  EXPECT_TRUE(after == before) << "realData or intData written";
}

TEST_P(SurfaceContract, CountOfOneNeverReadsItsInputArrayOrEnd) {
  // nx = 1: every x is x start; input array 2 and x end hold NaN, which
  // would show in any value they reached.
  SurfaceSetup setup{c(), 1, 5, 0.75, kNaN, -1, 1};
  setup.xIn.assign(5, kNaN);
  setup.yIn = {-1, -0.5, 0, 0.5, 1};
  setup.zLength = 5;
  setup.xAxisLength = 1;
  setup.yAxisLength = 5;
  host::CallLayout layout = surfaceLayout(setup);
  callSimul(model(), layout);

  const auto z = layout.outputArray(2);
  for (std::size_t j = 0; j < 5; ++j) EXPECT_TRUE(sameBits(z[j], f(0.75, setup.yIn[j]))) << j;
  EXPECT_EQ(layout.variableArray(1)[0], 0.75);
  const auto yAxis = layout.variableArray(2);
  EXPECT_EQ(std::vector<double>(yAxis.begin(), yAxis.end()),
            (std::vector<double>{-1, -0.5, 0, 0.5, 1}));  // i·(2/4) − 1
  EXPECT_EQ(layout.damage(), std::vector<std::string>{});
}

TEST_P(SurfaceContract, SinglePointIsAtTheStarts) {
  SurfaceSetup setup{c(), 1, 1, 0.5, kNaN, -2, kNaN};
  setup.xIn = {kNaN};
  setup.yIn = {kNaN};
  host::CallLayout layout = surfaceLayout(setup);
  callSimul(model(), layout);
  EXPECT_TRUE(sameBits(layout.outputArray(2)[0], f(0.5, -2)));
  EXPECT_EQ(layout.variableArray(1)[0], 0.5);
  EXPECT_EQ(layout.variableArray(2)[0], -2);
  EXPECT_EQ(layout.damage(), std::vector<std::string>{});
}

TEST_P(SurfaceContract, TwoNegativeCountsGiveSixPointsAtTheStartsAndNoAxes) {
  SurfaceSetup setup{c(), -2, -3, 0.5, kNaN, -2, kNaN};
  setup.xIn.assign(6, kNaN);
  setup.yIn.assign(6, kNaN);
  setup.zLength = 6;
  setup.xAxisLength = 2;
  setup.yAxisLength = 3;
  host::CallLayout layout = surfaceLayout(setup);
  callSimul(model(), layout);
  expectAll(layout.outputArray(2), f(0.5, -2), "z");
  expectUntouched(layout.variableArray(1), "xAxis");
  expectUntouched(layout.variableArray(2), "yAxis");
  EXPECT_EQ(layout.damage(), std::vector<std::string>{});
}

struct EmptyGrid {
  std::int32_t nx, ny;
  std::size_t xWritten, yWritten;
};

TEST_P(SurfaceContract, EmptyGridStillLooksUpAndWritesTheOtherAxis) {
  // A count of 0, a negative count beside a positive one, and 2^16 · 2^16,
  // which wraps to 0 while the axes are still written in full.
  for (const EmptyGrid& grid : {EmptyGrid{0, 3, 0, 3}, EmptyGrid{-2, 3, 0, 3},
                                EmptyGrid{4, 0, 4, 0}, EmptyGrid{65536, 65536, 65536, 65536}}) {
    SCOPED_TRACE(std::to_string(grid.nx) + " x " + std::to_string(grid.ny));
    SurfaceSetup setup{c(), grid.nx, grid.ny, -1, 1, 2, 8};
    setup.zLength = 4;
    setup.xAxisLength = std::max<std::size_t>(grid.xWritten, 2);
    setup.yAxisLength = std::max<std::size_t>(grid.yWritten, 2);
    host::CallLayout layout = surfaceLayout(setup);
    host::LookupRecorder recorder;
    callSimul(model(), layout, &recorder);

    EXPECT_EQ(recorder.labels(), kEvaluationLookups);
    expectUntouched(layout.outputArray(2), "z");
    const auto xAxis = layout.variableArray(1);
    const auto yAxis = layout.variableArray(2);
    for (std::size_t i = 0; i < xAxis.size(); ++i) {
      EXPECT_EQ(host::isRealCanary(xAxis[i]), i >= grid.xWritten) << "xAxis " << i;
    }
    for (std::size_t i = 0; i < yAxis.size(); ++i) {
      EXPECT_EQ(host::isRealCanary(yAxis[i]), i >= grid.yWritten) << "yAxis " << i;
    }
    if (grid.yWritten == 3) {
      EXPECT_EQ(std::vector<double>(yAxis.begin(), yAxis.end()), (std::vector<double>{2, 5, 8}));
    }
    if (grid.xWritten == 65536) {
      EXPECT_EQ(xAxis[0], -1.0);
      EXPECT_EQ(xAxis[65535], 65535 * (2.0 / 65535) - 1);
    }
    EXPECT_EQ(layout.damage(), std::vector<std::string>{});
  }
}

TEST_P(SurfaceContract, AxisElementsFollowTheStepRuleToTheLast) {
  struct Axis {
    double start, end;
    std::int32_t n;
    std::vector<double> expected;
  };
  // -2 + 2·0.55 is -0.8999999999999999, and stays so: the end is not copied
  // in. Equal ends give a flat axis; a descending one is taken as it is.
  for (const Axis& axis : {Axis{-2, -0.9, 3, {-2, -1.45, -0.8999999999999999}},
                           Axis{0.25, 0.25, 4, {0.25, 0.25, 0.25, 0.25}},
                           Axis{1, -1, 5, {1, 0.5, 0, -0.5, -1}}}) {
    SCOPED_TRACE(axis.n);
    SurfaceSetup setup{c(), axis.n, 1, axis.start, axis.end, 0, 0};
    setup.xIn.assign(static_cast<std::size_t>(axis.n), 0.0);
    setup.yIn.assign(1, 0.0);
    setup.zLength = static_cast<std::size_t>(axis.n);
    setup.xAxisLength = static_cast<std::size_t>(axis.n);
    host::CallLayout layout = surfaceLayout(setup);
    callSimul(model(), layout);
    const auto xAxis = layout.variableArray(1);
    EXPECT_EQ(std::vector<double>(xAxis.begin(), xAxis.end()), axis.expected);
    EXPECT_EQ(layout.variableArray(2)[0], 0.0);
  }
}

TEST_P(SurfaceContract, NullArgumentsTwoToSixAreHarmless) {
  SurfaceSetup setup{c(), 1, 1, 0.5, 0, -2, 0};
  host::CallLayout layout = surfaceLayout(setup);
  model().simul(layout.typeArg(), nullptr, nullptr, nullptr, nullptr, nullptr, layout.realData(),
                layout.resultData(), layout.intData(), nullptr);
  EXPECT_TRUE(sameBits(layout.outputArray(2)[0], f(0.5, -2)));
}

struct SizingCase {
  std::int32_t nx, ny, count;
};

TEST_P(SurfaceContract, SizingStoresTheWrappedProductAtPropertyTen) {
  for (const SizingCase& sizing : {SizingCase{3, 4, 12}, SizingCase{0, 5, 0}, SizingCase{-2, -3, 6},
                                   SizingCase{-2, 3, -6}, SizingCase{65536, 65536, 0},
                                   SizingCase{65537, 65537, 131073},
                                   SizingCase{50000, 50000, -1794967296}}) {
    SCOPED_TRACE(std::to_string(sizing.nx) + " x " + std::to_string(sizing.ny));
    host::CallLayout layout;
    layout.setIntegerProperty(10, host::kIntCanary);
    layout.setIntegerProperty(11, sizing.nx);
    layout.setIntegerProperty(12, sizing.ny);
    layout.setRealProperty(1, 1.0);
    layout.addOutputArray(2, 2);
    host::HostArrays before = layout.snapshot();
    host::LookupRecorder recorder;
    callSizeInit(model(), layout, &recorder);

    EXPECT_EQ(recorder.labels(), (std::vector<std::string>{"P10", "P11", "P12"}));
    EXPECT_EQ(layout.integerProperty(10), sizing.count);
    layout.integerProperty(10) = host::kIntCanary;
    EXPECT_TRUE(layout.snapshot() == before) << "sizing wrote more than the count";
  }
  // Whatever arguments 2 to 6 hold.
  host::CallLayout layout;
  layout.setIntegerProperty(10, 0);
  layout.setIntegerProperty(11, 2);
  layout.setIntegerProperty(12, 3);
  model().sizeInit(layout.typeArg(), nullptr, nullptr, nullptr, nullptr, nullptr, layout.intData(),
                   nullptr);
  EXPECT_EQ(layout.integerProperty(10), 6);
}

TEST_P(SurfaceContract, CoefficientsAreReadAgainWhenAStoreLandsOnThem) {
  // One host array serves as realData and resultData, and output array 2
  // starts on c6: storing point 0 changes c6 for the points after it. The
  // array afterwards must be, bit for bit, what the reference call leaves,
  // which reads the coefficients for every point.
  //   slots 0..5: c1..c6   6..8: x in   9..12: x start, x end, y start, y end
  //   13..15: x axis   16: y axis
  const C coefficients = c();
  std::array<double, 17> host{coefficients[0], coefficients[1], coefficients[2], coefficients[3],
                              coefficients[4], coefficients[5], 2, 3, 4, -1, 1, 7, 7};
  std::array<std::int32_t, 2> counts{3, 1};  // nx, ny
  const std::array<LookupEntry, 17> entries{{{kLookupProperty, 1, 0},
                                             {kLookupProperty, 2, 1},
                                             {kLookupProperty, 3, 2},
                                             {kLookupProperty, 4, 3},
                                             {kLookupProperty, 5, 4},
                                             {kLookupProperty, 6, 5},
                                             {kLookupInput, 2, 6},
                                             {kLookupInput, 3, 6},
                                             {kLookupOutput, 2, 5},
                                             {kLookupProperty, 11, 0},
                                             {kLookupProperty, 12, 1},
                                             {kLookupProperty, 28, 9},
                                             {kLookupProperty, 29, 10},
                                             {kLookupProperty, 31, 11},
                                             {kLookupProperty, 32, 12},
                                             {kLookupVariable, 1, 13},
                                             {kLookupVariable, 2, 16}}};
  std::array<double, 17> expected = host;
  std::array<std::int32_t, 2> expectedCounts = counts;
  const reference::OffsetOf offsetOf = [&](reference::ItemGroup group, int identifier) {
    for (const LookupEntry& entry : entries) {
      if (entry.kind == group && entry.identifier == identifier) return entry.offset;
    }
    throw std::out_of_range("not in the table");
  };
  ASSERT_TRUE(reference::simulSurface(prefix(), offsetOf,
                                      {expected.data(), expected.data(), expectedCounts.data()}));
  // The rows show something: point 1 with c6 read once, before point 0
  // was stored on it, would differ.
  ASSERT_FALSE(sameBits(expected[6], reference(prefix(), coefficients, 3, 7)));

  LookupTable table{entries.data(), 17, {0, 0, 0}, 0, {}};
  model().simul(&table, nullptr, nullptr, nullptr, nullptr, nullptr, host.data(), host.data(), counts.data(),
                nullptr);
  for (std::size_t k = 0; k < host.size(); ++k) {
    EXPECT_TRUE(sameBits(host[k], expected[k])) << "slot " << k << ": " << host[k] << " vs " << expected[k];
  }
  EXPECT_EQ(counts, expectedCounts);
}

INSTANTIATE_TEST_SUITE_P(Surfaces, SurfaceContract, testing::ValuesIn(surfaces()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
