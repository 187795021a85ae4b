// --param NAME=VALUE assignments over a model's published starting point.
#pragma once

#include <string>
#include <vector>

#include "host/ModelCatalog.h"

namespace modelhost {

// The model's starting values with each assignment applied, in the model's
// parameter order. Throws UsageError for a malformed assignment, an unknown
// or repeated name, or a value that is not a finite number.
std::vector<double> applyParameters(const host::ModelSpec& model,
                                    const std::vector<std::string>& assignments);

}  // namespace modelhost
