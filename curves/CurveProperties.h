// The properties of a curve call, shared by the curve skeleton and the host
// programs that lay a curve call out: the point count, and each curve's
// parameter list in lookup order (name, property, published start). Only
// constants: nothing here is code the module would carry or export.
#pragma once

#include <array>
#include <cstddef>

namespace curves {

inline constexpr int kPointCountProperty = 13;

struct Parameter {
  const char* name;  // as in the published problem: x1, x2, ...
  int property;      // what the model looks it up by
  double start;      // the published starting value
};

// The property column of a parameter list, for the skeleton's lookups.
template <std::size_t N>
constexpr std::array<int, N> propertiesOf(const Parameter (&parameters)[N]) {
  std::array<int, N> properties{};
  for (std::size_t k = 0; k < N; ++k) properties[k] = parameters[k].property;
  return properties;
}

}  // namespace curves
