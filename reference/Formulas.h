// Every model's reference formula, from the model folders (listed by the
// build: generated/ModelReferences.h), and the rule for an axis element:
// the reference that the tests, the fuzz target and the benchmarks hold the
// module against, by the model's entry-point prefix.
#pragma once

#include <cstdint>

#include "generated/ModelReferences.h"

namespace reference {

// An axis of n points from start to end: element i is i·step + start.
inline double axisStep(std::int32_t n, double start, double end) {
  return n > 1 ? (end - start) / static_cast<double>(n - 1) : 0.0;
}
inline double axisElement(std::int32_t i, double step, double start) {
  return static_cast<double>(i) * step + start;
}

}  // namespace reference
