// modelhost models: the catalog as a table for people (the JSON form is
// for scripts).
#pragma once

#include <string>
#include <vector>

#include "host/ModelCatalog.h"

namespace modelhost {

// One row per model: prefix, alias, kind, parameters, points, data, f(x0)
// and the published minimum.
std::string modelsTable(const std::vector<host::ModelSpec>& models);

}  // namespace modelhost
