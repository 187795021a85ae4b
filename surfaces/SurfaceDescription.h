// What a surface's description builds its coefficient list from: c1..c6
// at the surface skeleton's coefficient properties, with their defaults.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "description/ModelSpec.h"
#include "surfaces/SurfaceProperties.h"

namespace surfaces {

inline std::vector<description::ParameterSpec> describeCoefficients(
    const std::array<double, kCoefficientCount>& starts) {
  std::vector<description::ParameterSpec> result;
  for (int k = 0; k < kCoefficientCount; ++k) {
    // (Appended rather than "c" + ...: GCC 12 warns falsely of an overlap there.)
    std::string name = "c";
    name += std::to_string(k + 1);
    result.push_back({name, coefficientProperty(k), starts[k]});
  }
  return result;
}

}  // namespace surfaces
