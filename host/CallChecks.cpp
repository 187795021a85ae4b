#include "host/CallChecks.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "curves/CurveProperties.h"
#include "host/ItemLabel.h"
#include "host/SurfaceGrid.h"
#include "surfaces/SurfaceProperties.h"

namespace host {

namespace {

const PlacedItem& require(const CallLayout& layout, LookupKind kind, int identifier) {
  for (const PlacedItem& placed : layout.items()) {
    if (placed.kind == kind && placed.identifier == identifier) return placed;
  }
  throw LayoutError("layout lacks " + itemLabel(kind, identifier));
}

void requireLength(const CallLayout& layout, LookupKind kind, int identifier, std::int64_t needed) {
  const PlacedItem& placed = require(layout, kind, identifier);
  if (static_cast<std::int64_t>(placed.length) < needed) {
    throw LayoutError(itemLabel(kind, identifier) + " holds " + std::to_string(placed.length) +
                      " elements; the model uses " + std::to_string(needed));
  }
}

}  // namespace

void checkCurveLayout(const CallLayout& layout) {
  const std::int32_t n = layout.integerValue(curves::kPointCountProperty);
  if (n <= 0) return;
  requireLength(layout, kLookupInput, 1, n);
  requireLength(layout, kLookupOutput, 1, n);
}

void checkSurfaceLayout(const CallLayout& layout) {
  const std::int32_t nx = layout.integerValue(surfaces::kNxProperty);
  const std::int32_t ny = layout.integerValue(surfaces::kNyProperty);
  const std::int32_t points = wrappingProduct(nx, ny);
  if (points > 0) {
    requireLength(layout, kLookupOutput, 2, points);
    if (nx > 1) requireLength(layout, kLookupInput, 2, points);
    if (ny > 1) requireLength(layout, kLookupInput, 3, points);
  }
  requireLength(layout, kLookupVariable, 1, std::max(nx, 0));
  requireLength(layout, kLookupVariable, 2, std::max(ny, 0));
}

}  // namespace host
