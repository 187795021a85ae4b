// Laying out one curve call by hand: the point count, the parameters at the
// property numbers the model looks them up by, the abscissae, and an output
// array that may be longer than the count, so writes past it show.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "host/CallLayout.h"
#include "host/ModelCatalog.h"

namespace testing_support {

host::CallLayout curveLayout(const std::string& model, std::int32_t count,
                             std::span<const double> parameters, std::span<const double> t,
                             std::size_t outputLength);

// The model's value at one abscissa; fails the test on guard damage.
double curveValue(const std::string& model, std::span<const double> parameters, double t);

}  // namespace testing_support
