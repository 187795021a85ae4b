// A whole fit of a curve on its built-in data, as the benchmarks time it and
// the instruction counter counts it: through the module (exactly what
// modelhost fit does) or the same fit calling the reference formula
// directly. Each returns a function that runs one fit.
#pragma once

#include <functional>
#include <string>

#include "fit/CurveFit.h"
#include "host/ModuleLoader.h"

namespace bench {

using Fit = std::function<fit::FitResult()>;

Fit moduleFit(const host::ModelModule& module, const std::string& prefix);
Fit referenceFit(const std::string& prefix);

}  // namespace bench
