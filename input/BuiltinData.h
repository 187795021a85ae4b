// The published data sets of the curves, built into the program from
// data/.
#pragma once

#include <optional>
#include <string_view>

namespace input {

// The text of data/<name>, e.g. name "osborne1.csv".
std::optional<std::string_view> builtinData(std::string_view name);

}  // namespace input
