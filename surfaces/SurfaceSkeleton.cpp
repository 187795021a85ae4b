#include "surfaces/SurfaceSkeleton.h"

namespace surfaces {

void sizeGrid(void* typeArg, std::int32_t* intData, void* ctxArg) {
  std::int32_t countOffset, nxOffset, nyOffset;
  getpropertyoftype_(typeArg, identifiers::property(kPointCountProperty), ctxArg, &countOffset);
  getpropertyoftype_(typeArg, identifiers::property(kNxProperty), ctxArg, &nxOffset);
  getpropertyoftype_(typeArg, identifiers::property(kNyProperty), ctxArg, &nyOffset);
  intData[countOffset] = wrappingProduct(intData[nxOffset], intData[nyOffset]);
}

void writeAxis(double* axis, std::int32_t count, double start, double step) {
  // The last element follows the rule too; it is not replaced by the end.
  for (std::int32_t i = 0; i < count; ++i) axis[i] = static_cast<double>(i) * step + start;
}

}  // namespace surfaces
