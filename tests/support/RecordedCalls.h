// What a lookup recorder sees of a model's two entry points called on a
// layout of the test's own: a curve at the given abscissae, a surface on
// the given grid, each at its standard start. The trace and the kit's C
// host are both held against it.
#pragma once

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "host/ModelCatalog.h"

namespace testing_support {

struct RecordedGrid {
  int nx, ny;
  double xStart, xEnd, yStart, yEnd;
};

// The labels ("P13", "I1", ...) of the sizing entry's lookups, then the
// evaluation entry's, in call order.
std::pair<std::vector<std::string>, std::vector<std::string>> recordedLookups(const host::ModelSpec& model,
                                                                              std::span<const double> abscissae,
                                                                              const RecordedGrid& grid);

}  // namespace testing_support
