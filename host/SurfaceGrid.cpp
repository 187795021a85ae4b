#include "host/SurfaceGrid.h"

#include <cstddef>

namespace host {

double axisValue(std::int32_t i, std::int32_t n, double start, double end) {
  if (n <= 1) return start;
  return static_cast<double>(i) * ((end - start) / static_cast<double>(n - 1)) + start;
}

Mesh blockMesh(const GridSpec& grid, const GridBlock& block) {
  Mesh mesh;
  if (block.nx < 1 || block.ny < 1) return mesh;
  const auto points = static_cast<std::size_t>(block.nx) * static_cast<std::size_t>(block.ny);
  mesh.x.reserve(points);
  mesh.y.reserve(points);
  for (std::int32_t iy = 0; iy < block.ny; ++iy) {
    const double y = axisValue(block.row + iy, grid.ny, grid.yStart, grid.yEnd);
    for (std::int32_t ix = 0; ix < block.nx; ++ix) {
      mesh.x.push_back(axisValue(block.column + ix, grid.nx, grid.xStart, grid.xEnd));
      mesh.y.push_back(y);
    }
  }
  return mesh;
}

}  // namespace host
