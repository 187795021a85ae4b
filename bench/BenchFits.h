// A whole fit of a curve on its built-in data, or of a surface on points
// read from a file, as the benchmarks time it and the instruction counter
// counts it: through the module (exactly what modelhost fit does) or the
// same fit calling the reference formula directly. Each returns a function
// that runs one fit.
#pragma once

#include <functional>
#include <string>

#include "fit/CurveFit.h"
#include "host/ModuleLoader.h"

namespace bench {

using Fit = std::function<fit::FitResult()>;

Fit moduleFit(const host::ModelModule& module, const std::string& prefix);

// The fit of moduleFit, then its 95 % profile-likelihood intervals, each
// refit through the module too (what modelhost fit --profile computes).
// Returns the number of refits the profile took.
using ProfiledFit = std::function<int()>;
ProfiledFit moduleProfiledFit(const host::ModelModule& module, const std::string& prefix);
Fit referenceFit(const std::string& prefix);

// From the x,y,z file at path, all coefficients free from the default start.
Fit moduleSurfaceFit(const host::ModelModule& module, const std::string& prefix, const std::string& path);
Fit referenceSurfaceFit(const std::string& prefix, const std::string& path);

}  // namespace bench
