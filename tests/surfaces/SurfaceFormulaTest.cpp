// The surface formulas at single points: each surface's hand-derived rows
// (from the model expectations), among them cases where evaluating in any
// other order than the written one changes the stored value; and a value a
// surface takes everywhere, at every point of a grid.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "description/ModelExpectations.h"
#include "tests/support/ModuleUnderTest.h"
#include "tests/support/SurfaceLayouts.h"

namespace {

using testing_support::sameBits;
using testing_support::surfaceValue;
using C = std::array<double, 6>;

// The surfaces' rows of the model expectations.
struct PointCase {
  std::string prefix;
  testing_support::ValueRow row;
};

void PrintTo(const PointCase& c, std::ostream* os) { *os << c.prefix << "_" << c.row.name; }

std::vector<PointCase> pointCases() {
  std::vector<PointCase> cases;
  for (const testing_support::ModelExpectations& model : testing_support::modelExpectations()) {
    if (model.catalog.kind != std::string("surface")) continue;
    for (const testing_support::ValueRow& row : model.values) cases.push_back({model.prefix, row});
  }
  return cases;
}

class SurfaceFormula : public testing::TestWithParam<PointCase> {};

TEST_P(SurfaceFormula, MatchesHandDerivedValue) {
  const testing_support::ValueRow& row = GetParam().row;
  ASSERT_EQ(row.parameters.size(), 6u);
  ASSERT_EQ(row.point.size(), 2u) << "a surface's point is (x, y)";
  C c;
  std::copy(row.parameters.begin(), row.parameters.end(), c.begin());
  const double z = surfaceValue(GetParam().prefix, c, row.point[0], row.point[1]);
  EXPECT_TRUE(testing_support::exactly(z, row.expected)) << z << " != " << row.expected;
}

INSTANTIATE_TEST_SUITE_P(Rows, SurfaceFormula, testing::ValuesIn(pointCases()),
                         [](const testing::TestParamInfo<PointCase>& info) {
                           return info.param.prefix + "_" + info.param.row.name;
                         });

// The surfaces whose expectations give coefficients at which they take one
// value everywhere.
std::vector<const testing_support::ModelExpectations*> surfacesWithAValueEverywhere() {
  std::vector<const testing_support::ModelExpectations*> surfaces;
  for (const testing_support::ModelExpectations& model : testing_support::modelExpectations()) {
    if (model.valueEverywhere) surfaces.push_back(&model);
  }
  return surfaces;
}

class SurfaceGrid : public testing::TestWithParam<const testing_support::ModelExpectations*> {};

TEST_P(SurfaceGrid, TheValueEverywhereAtEveryPoint) {
  const testing_support::ValueEverywhere& everywhere = *GetParam()->valueEverywhere;
  ASSERT_EQ(everywhere.coefficients.size(), 6u);
  C c;
  std::copy(everywhere.coefficients.begin(), everywhere.coefficients.end(), c.begin());
  testing_support::SurfaceSetup setup{c, 3, 2, -1, 1, -1, 1};
  setup.xIn = {-1, 0, 1, -1, 0, 1};
  setup.yIn = {-1, -1, -1, 1, 1, 1};
  setup.zLength = 6;
  setup.xAxisLength = 3;
  setup.yAxisLength = 2;
  host::CallLayout layout = testing_support::surfaceLayout(setup);
  testing_support::callSimul(testing_support::entries(GetParam()->prefix), layout);
  for (double z : layout.outputArray(2)) EXPECT_TRUE(sameBits(z, everywhere.value)) << z;
}

INSTANTIATE_TEST_SUITE_P(Surfaces, SurfaceGrid, testing::ValuesIn(surfacesWithAValueEverywhere()),
                         [](const testing::TestParamInfo<const testing_support::ModelExpectations*>& info) {
                           return info.param->prefix;
                         });

}  // namespace
