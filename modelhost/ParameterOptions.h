// NAME=VALUE options over a model's parameters: --param starts over the
// published starting point, and for a fit --fix, --lower and --upper.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fit/Fit.h"
#include "host/ModelCatalog.h"

namespace modelhost {

// Each assignment's value at its parameter, in the model's parameter
// order; option names the option in messages. Throws UsageError for a
// malformed assignment, an unknown or repeated name, or a value that is not
// a finite number.
std::vector<std::optional<double>> parameterAssignments(const host::ModelSpec& model, const std::string& option,
                                                        const std::vector<std::string>& assignments);

// The model's starting values with each --param assignment applied.
std::vector<double> applyParameters(const host::ModelSpec& model,
                                    const std::vector<std::string>& assignments);

struct FitParameterOptions {
  std::vector<std::string> starts;  // --param
  std::vector<std::string> fixed;   // --fix
  std::vector<std::string> lower;   // --lower
  std::vector<std::string> upper;   // --upper
};

// The fit's parameters: the starts, the fixed values (a fixed parameter
// starts and stays at its value) and the bounds. Throws UsageError for a
// parameter both started and fixed, every parameter fixed, a bound on a
// fixed parameter, a lower bound above the upper, a lower bound equal to
// the upper (that is --fix), or a start outside its bounds.
std::vector<fit::FitParameter> fitParameters(const host::ModelSpec& model, const FitParameterOptions& options);

}  // namespace modelhost
