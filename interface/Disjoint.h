// Whether two byte ranges of the host's memory share no byte. The skeletons
// use it to see that no value they store can land on anything they read.
#pragma once

#include <cstddef>
#include <cstdint>

namespace testmodels {

inline bool disjoint(const void* a, std::size_t aBytes, const void* b, std::size_t bBytes) {
  const auto x = reinterpret_cast<std::uintptr_t>(a);
  const auto y = reinterpret_cast<std::uintptr_t>(b);
  return x + aBytes <= y || y + bBytes <= x;
}

}  // namespace testmodels
