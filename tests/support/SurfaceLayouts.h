// Laying out one surface call by hand, with input arrays and array lengths
// chosen by the test (so they may disagree with the axes, or be too short
// to be read without the damage showing).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/CallLayout.h"

namespace testing_support {

struct SurfaceSetup {
  SurfaceSetup(const std::array<double, 6>& c, std::int32_t nx = 1, std::int32_t ny = 1,
               double xStart = 0, double xEnd = 0, double yStart = 0, double yEnd = 0)
      : c(c), nx(nx), ny(ny), xStart(xStart), xEnd(xEnd), yStart(yStart), yEnd(yEnd) {}

  std::array<double, 6> c;
  std::int32_t nx, ny;
  double xStart, xEnd, yStart, yEnd;
  std::vector<double> xIn, yIn;  // input arrays 2 and 3, as given
  std::size_t zLength = 1, xAxisLength = 1, yAxisLength = 1;
  std::optional<std::int32_t> pointCount;  // property 10, for the sizing entry
};

// Everything the evaluation entry looks up; property 10 only when given, as
// the evaluation entry has no business with it.
host::CallLayout surfaceLayout(const SurfaceSetup& setup);

// The model's value at one point: a 1 × 1 grid at (x, y).
double surfaceValue(const std::string& prefix, const std::array<double, 6>& c, double x, double y);

}  // namespace testing_support
