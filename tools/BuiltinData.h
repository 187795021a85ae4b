// The published data sets of the three curves, built into the program from
// data/<alias>.csv.
#pragma once

#include <optional>
#include <string_view>

namespace modelhost {

// The text of data/<name>.csv, e.g. name "osborne1".
std::optional<std::string_view> builtinData(std::string_view name);

}  // namespace modelhost
