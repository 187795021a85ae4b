/*
 * Builds the parameter lists and farther starts that model descriptions are made of, keeping the
 * parameters' order throughout.
 */
#include "host/ModelDescription.h"

#include <stdexcept>

#include "surfaces/SurfaceProperties.h"

namespace host {

std::vector<ParameterSpec> surfaceCoefficients(const std::vector<double>& starts) {
  if (starts.size() != surfaces::kCoefficientCount) {
    throw std::logic_error("a surface has six coefficients");
  }
  std::vector<ParameterSpec> result;
  for (std::size_t k = 0; k < starts.size(); ++k) {
    std::string name = "c";
    name += std::to_string(k + 1);
    // The name counts from 1 and the property from index 0: the first start becomes c1 at
    // coefficientProperty(0).
    result.push_back({name, surfaces::coefficientProperty(static_cast<int>(k)), starts[k]});
  }
  return result;
}

NamedStart scaledStart(const std::vector<ParameterSpec>& parameters, double factor,
                       ExpectedEnd expected) {
  // The cast keeps std::to_string from printing decimals, so 10.0 gives "10 x0".
  NamedStart start{std::to_string(static_cast<long long>(factor)) + " x0", {}, expected};
  for (const ParameterSpec& parameter : parameters) start.values.push_back(factor * parameter.start);
  return start;
}

}  // namespace host
