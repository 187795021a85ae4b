// What a curve's description builds its parameter list from: the same
// list the curve's unit looks its parameters up by.
#pragma once

#include <cstddef>
#include <vector>

#include "curves/CurveProperties.h"
#include "description/ModelSpec.h"

namespace curves {

template <std::size_t N>
std::vector<description::ParameterSpec> describeParameters(const Parameter (&parameters)[N]) {
  std::vector<description::ParameterSpec> result;
  for (const Parameter& parameter : parameters) {
    result.push_back({parameter.name, parameter.property, parameter.start});
  }
  return result;
}

}  // namespace curves
