// Whether a store can land on anything read: the skeletons use these to
// see, once per call, that no value they store can change an input.
#pragma once

#include <cstddef>
#include <cstdint>

namespace testmodels {

// Whether two non-empty byte ranges share no byte. They overlap exactly
// when b − a lies in (−bBytes, aBytes); shifted by bBytes − 1 that is one
// unsigned comparison.
inline bool disjoint(const void* a, std::size_t aBytes, const void* b, std::size_t bBytes) {
  const auto x = reinterpret_cast<std::uintptr_t>(a);
  const auto y = reinterpret_cast<std::uintptr_t>(b);
  return y + (bBytes - 1) - x >= aBytes + (bBytes - 1);
}

// The same test for single doubles of one array, element `offset` of
// `array`, against the n doubles stored from `out`: what all of them share
// is worked out once, so each element costs an address and a comparison.
class ElementsClearOf {
 public:
  ElementsClearOf(const double* array, const double* out, std::size_t n)
      : shifted_(reinterpret_cast<std::uintptr_t>(array) + (sizeof(double) - 1) -
                 reinterpret_cast<std::uintptr_t>(out)),
        limit_(n * sizeof(double) + (sizeof(double) - 1)) {}

  bool operator()(std::int32_t offset) const {
    // Modulo 2^N, as the address arithmetic itself: a negative offset wraps.
    const auto step = static_cast<std::uintptr_t>(static_cast<std::intptr_t>(offset));
    return shifted_ + step * sizeof(double) >= limit_;
  }

 private:
  std::uintptr_t shifted_;
  std::uintptr_t limit_;
};

}  // namespace testmodels
