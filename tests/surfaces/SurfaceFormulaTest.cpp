// The surface formulas at single points: each surface's hand-derived rows
// (from the model expectations), among them cases where evaluating in any
// other order than the written one changes the stored value; and the cases
// of one surface that need a call of their own.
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

constexpr double kInf = std::numeric_limits<double>::infinity();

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

TEST(Test3D2Formula, AtXZeroTheValueDependsOnYAlone) {
  // B = 0·(c6·y + c3²) = 0, whatever c6: z = c1 / (A² + c5) with
  // A = 4 − 0.25 at y = 2.
  for (double c6 : {1.0, 7.0, -3.0, 1e300}) {
    EXPECT_TRUE(sameBits(surfaceValue("Test3D2", {1, 1, 0.5, 1, 0.1, c6}, 0, 2),
                         1 / (3.75 * 3.75 + 0.1)))
        << c6;
  }
}

TEST(Test3D2Formula, AllCoefficientsButC1ZeroGiveInfinitiesEverywhere) {
  testing_support::SurfaceSetup setup{{-1.5, 0, 0, 0, 0, 0}, 3, 2, -1, 1, -1, 1};
  setup.xIn = {-1, 0, 1, -1, 0, 1};
  setup.yIn = {-1, -1, -1, 1, 1, 1};
  setup.zLength = 6;
  setup.xAxisLength = 3;
  setup.yAxisLength = 2;
  host::CallLayout layout = testing_support::surfaceLayout(setup);
  testing_support::callSimul(testing_support::entries("Test3D2"), layout);
  for (double z : layout.outputArray(2)) EXPECT_EQ(z, -kInf);
}

}  // namespace
