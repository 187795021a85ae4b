// What the model descriptions beside the units build their ModelSpec from.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "curves/CurveProperties.h"
#include "host/ModelCatalog.h"

namespace host {

// A curve's parameter list, as the module's unit looks it up.
template <std::size_t N>
std::vector<ParameterSpec> curveParameters(const curves::Parameter (&parameters)[N]) {
  std::vector<ParameterSpec> result;
  for (const curves::Parameter& parameter : parameters) {
    result.push_back({parameter.name, parameter.property, parameter.start});
  }
  return result;
}

// c1..c6 at the surface skeleton's coefficient properties.
std::vector<ParameterSpec> surfaceCoefficients(const std::vector<double>& starts);

// The standard start times factor, named "<factor> x0": the farther starts
// the test collection gives for every problem.
NamedStart scaledStart(const std::vector<ParameterSpec>& parameters, double factor,
                       ExpectedEnd expected = ExpectedEnd::minimum);

}  // namespace host
