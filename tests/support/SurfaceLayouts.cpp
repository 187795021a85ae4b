/*
 * Turns a test's SurfaceSetup into a host call layout by handing its fields to
 * host::layOutSurfaceCall as they are, without reconciling array lengths with the counts. The
 * one-point helper builds on this: it lays out a default 1 × 1 setup, runs the evaluation entry
 * through callSimul and reads back the single z.
 */
#include "tests/support/SurfaceLayouts.h"

#include <gtest/gtest.h>

#include "host/CallRecipes.h"
#include "tests/support/ModuleUnderTest.h"

namespace testing_support {

host::CallLayout surfaceLayout(const SurfaceSetup& setup) {
  // c1..c6 are properties 1..6, as the host numbers them.
  static constexpr int kCoefficientProperties[] = {1, 2, 3, 4, 5, 6};
  return host::layOutSurfaceCall({.coefficientProperties = kCoefficientProperties,
                                  .coefficients = setup.c,
                                  .pointCount = setup.pointCount,
                                  .nx = setup.nx,
                                  .ny = setup.ny,
                                  .xStart = setup.xStart,
                                  .xEnd = setup.xEnd,
                                  .yStart = setup.yStart,
                                  .yEnd = setup.yEnd,
                                  .x = setup.xIn,
                                  .y = setup.yIn,
                                  .zLength = setup.zLength,
                                  .xAxisLength = setup.xAxisLength,
                                  .yAxisLength = setup.yAxisLength});
}

double surfaceValue(const std::string& prefix, const std::array<double, 6>& c, double x, double y) {
  SurfaceSetup setup{c};
  // Setting the starts is enough: with both counts at their default of 1 the point is (x start, y
  // start), and the empty input arrays are not needed.
  setup.xStart = x;
  setup.yStart = y;
  host::CallLayout layout = surfaceLayout(setup);
  callSimul(entries(prefix), layout);
  EXPECT_EQ(layout.damage(), std::vector<std::string>{});
  return layout.outputArray(2)[0];
}

}  // namespace testing_support
