// What a host predicts of a surface call from its counts and ranges: the
// point count the sizing entry stores, the axes the model writes, and the
// mesh of those axes a host passes in as coordinates, whole or a block of
// it at a time.
#pragma once

#include <cstdint>
#include <vector>

namespace host {

// nx·ny in 32-bit two's complement, wrapping as the host's integers do
// (formed unsigned: signed overflow is undefined in C++).
inline std::int32_t wrappingProduct(std::int32_t nx, std::int32_t ny) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(nx) * static_cast<std::uint32_t>(ny));
}

// Element i of an axis of n points: i·((end − start)/(n − 1)) + start, the
// rule the module uses for the axes it writes; a single point sits at start.
double axisValue(std::int32_t i, std::int32_t n, double start, double end);

struct GridSpec {
  std::int32_t nx;
  std::int32_t ny;
  double xStart, xEnd;
  double yStart, yEnd;
};

// A rectangle of a grid's points: columns column .. column + nx − 1 and
// rows row .. row + ny − 1.
struct GridBlock {
  std::int32_t column, row;
  std::int32_t nx, ny;
};

inline GridBlock wholeGrid(const GridSpec& grid) { return {0, 0, grid.nx, grid.ny}; }

// The coordinates of a block's points in the whole grid, x varying fastest.
struct Mesh {
  std::vector<double> x, y;
};
Mesh blockMesh(const GridSpec& grid, const GridBlock& block);

}  // namespace host
