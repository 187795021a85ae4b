// The two surface formulas at single points: hand-derived values, and cases
// where evaluating in any other order than the written one changes the
// stored value.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/ModuleUnderTest.h"
#include "tests/support/SurfaceLayouts.h"

namespace {

using testing_support::sameBits;
using testing_support::surfaceValue;
using C = std::array<double, 6>;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kTiny = 1e-16;  // vanishes when added to 1 on its own

struct PointCase {
  const char* name;
  const char* model;
  C c;
  double x, y;
  double expected;  // NaN: any NaN
};

void PrintTo(const PointCase& c, std::ostream* os) { *os << c.name; }

class SurfaceFormula : public testing::TestWithParam<PointCase> {};

TEST_P(SurfaceFormula, MatchesHandDerivedValue) {
  const PointCase& p = GetParam();
  const double z = surfaceValue(p.model, p.c, p.x, p.y);
  if (std::isnan(p.expected)) {
    EXPECT_TRUE(std::isnan(z)) << z;
  } else {
    EXPECT_TRUE(sameBits(z, p.expected)) << z << " != " << p.expected;
  }
}

static_assert(((((1.0 + kTiny) + kTiny) + kTiny) + kTiny) + kTiny == 1.0);
static_assert(1.0 + (kTiny + kTiny) != 1.0);

INSTANTIATE_TEST_SUITE_P(
    Cases, SurfaceFormula,
    testing::Values(
        // 2·1.5² + 3·(−2)² + (−1)·1.5·(−2) + 0.5·1.5 + (−0.25)·(−2) + 7
        PointCase{"ParaboloidOrdinary", "Paraboloid", {2, 3, -1, 0.5, -0.25, 7}, 1.5, -2, 27.75},
        PointCase{"ParaboloidAtOriginIsC6", "Paraboloid", {2, 3, -1, 0.5, -0.25, 7}, 0, 0, 7},
        // Added left to right, each 1e-16 is lost against 1; any two tiny
        // terms summed first would survive.
        PointCase{"ParaboloidSumsLeftToRight", "Paraboloid", {1, kTiny, kTiny, kTiny, kTiny, kTiny},
                  1, 1, 1.0},
        // (c1·x)·x = 1e-100 · 1e200; c1·(x·x) would be 1e-300 · inf.
        PointCase{"ParaboloidProductFromItsLeftEnd", "Paraboloid", {1e-300, 0, 0, 0, 0, 0}, 1e200,
                  0, 1e-300 * 1e200 * 1e200},
        PointCase{"ParaboloidOverflowStored", "Paraboloid", {1, 0, 0, 0, 0, 0}, 1e200, 0, kInf},
        // A = 1 + 4 − 0.25, B = (1 + 1)·(−2 + 0.25), z = 1/(A² + 0.1 + B²)
        PointCase{"Test3D2Ordinary", "Test3D2", {1, 1, 0.5, 1, 0.1, 1}, 1, -2,
                  1 / ((4.75 * 4.75 + 0.1) + 3.5 * 3.5)},
        // c5 below −(A² + B²): a negative value, not rejected.
        PointCase{"Test3D2NegativeDenominator", "Test3D2", {1, 1, 0.5, 1, -100, 1}, 1, -2,
                  1 / ((4.75 * 4.75 - 100) + 3.5 * 3.5)},
        // A = 1, B = 1e-8: (A² + c5) + B² is exactly 1; A² + (c5 + B²) is not.
        PointCase{"Test3D2DenominatorLeftToRight", "Test3D2", {1, 1, 0, 0, kTiny, 5e-9}, 1, 1, 1.0},
        PointCase{"Test3D2ZeroDenominatorPositive", "Test3D2", {2, 1, 0, 1, 0, 1}, 0, 0, kInf},
        PointCase{"Test3D2ZeroDenominatorNegative", "Test3D2", {-2, 1, 0, 1, 0, 1}, 0, 0, -kInf},
        PointCase{"Test3D2ZeroOverZero", "Test3D2", {0, 1, 0, 1, 0, 1}, 0, 0, std::nan("")},
        // Beside the zero denominator, (1, 0) is ordinary: A = 1, B = 0.
        PointCase{"Test3D2BesideTheZero", "Test3D2", {2, 1, 0, 1, 0, 1}, 1, 0, 2},
        PointCase{"Test3D2OnlyC1IsInfinite", "Test3D2", {3, 0, 0, 0, 0, 0}, 0.5, -3, kInf}),
    [](const testing::TestParamInfo<PointCase>& info) { return info.param.name; });

static_assert(1.0 + (kTiny + 5e-9 * 2 * (5e-9 * 2)) != 1.0);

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
