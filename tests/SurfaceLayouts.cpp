/*
 * Turns a SurfaceSetup into the call layout of a surface model, and evaluates a single point by
 * running such a layout through callSimul and reading back output array 2.
 */
#include "tests/SurfaceLayouts.h"

#include <gtest/gtest.h>

#include "tests/ModuleUnderTest.h"

namespace testing_support {

host::CallLayout surfaceLayout(const SurfaceSetup& setup) {
  host::CallLayout layout;
  // Property numbers start at 1: c[0] goes to property 1, c[5] to property 6.
  for (int k = 0; k < 6; ++k) layout.setRealProperty(k + 1, setup.c[k]);
  layout.setIntegerProperty(11, setup.nx);
  layout.setIntegerProperty(12, setup.ny);
  layout.setRealProperty(28, setup.xStart);
  layout.setRealProperty(29, setup.xEnd);
  layout.setRealProperty(31, setup.yStart);
  layout.setRealProperty(32, setup.yEnd);
  layout.setInputArray(2, setup.xIn);
  layout.setInputArray(3, setup.yIn);
  layout.addOutputArray(2, setup.zLength);
  layout.addVariableArray(1, setup.xAxisLength);
  layout.addVariableArray(2, setup.yAxisLength);
  return layout;
}

double surfaceValue(const std::string& prefix, const std::array<double, 6>& c, double x, double y) {
  SurfaceSetup setup{c};
  setup.xStart = x;
  setup.yStart = y;
  host::CallLayout layout = surfaceLayout(setup);
  callSimul(entries(prefix), layout);
  // EXPECT, not ASSERT: a fatal gtest assertion returns without a value, so it cannot stand in a
  // function returning double.
  EXPECT_EQ(layout.damage(), std::vector<std::string>{});
  return layout.outputArray(2)[0];
}

}  // namespace testing_support
