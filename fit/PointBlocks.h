// How a fit's points go through the module a block at a time: as many
// calls as the count needs, at most kPointsPerCall points each, the points
// shared out evenly, so that no block is a single point and one call's
// layout, sized to the longest block, serves every block in turn. The
// model's value at a point does not depend on the other points of its
// call, so the values are those of one call over all of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fit {

// The most points one call takes.
inline constexpr std::int32_t kPointsPerCall = 65536;

struct PointBlock {
  std::size_t first, count;
};

// The blocks of `count` points, in order; none for no points. The longest
// comes last.
inline std::vector<PointBlock> pointBlocks(std::size_t count) {
  std::vector<PointBlock> blocks;
  const std::size_t calls = (count + kPointsPerCall - 1) / kPointsPerCall;
  std::size_t first = 0;
  for (std::size_t c = 0; c < calls; ++c) {
    const std::size_t points = (count - first) / (calls - c);
    blocks.push_back({first, points});
    first += points;
  }
  return blocks;
}

}  // namespace fit
