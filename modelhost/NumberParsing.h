// Strict number parsing for everything a person types or a file holds.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace modelhost {

// A finite decimal double, the whole text and nothing else (an optional
// leading '+' is accepted). No hex, no inf or nan, no surrounding spaces.
std::optional<double> parseFiniteDouble(std::string_view text);

// A whole number in [minimum, maximum].
std::optional<long long> parseInteger(std::string_view text, long long minimum, long long maximum);

// Splits on a separator, keeping empty fields.
std::vector<std::string_view> splitFields(std::string_view text, char separator);

}  // namespace modelhost
