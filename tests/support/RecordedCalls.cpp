#include "tests/support/RecordedCalls.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "host/LookupRecorder.h"
#include "tests/support/CurveLayouts.h"
#include "tests/support/ModuleUnderTest.h"
#include "tests/support/SurfaceLayouts.h"

namespace testing_support {

std::pair<std::vector<std::string>, std::vector<std::string>> recordedLookups(const host::ModelSpec& model,
                                                                              std::span<const double> abscissae,
                                                                              const RecordedGrid& grid) {
  const host::ModelEntries entries = testing_support::entries(model.prefix);
  const std::vector<double> start = host::startValues(model);
  host::CallLayout layout = [&] {
    if (model.kind == host::ModelKind::curve) {
      const std::vector<double> t(abscissae.begin(), abscissae.end());
      return curveLayout(model.prefix, static_cast<std::int32_t>(t.size()), start, t, t.size());
    }
    std::array<double, 6> c{};
    std::copy(start.begin(), start.end(), c.begin());
    const auto points = static_cast<std::size_t>(grid.nx * grid.ny);
    SurfaceSetup setup{c, grid.nx, grid.ny, grid.xStart, grid.xEnd, grid.yStart, grid.yEnd};
    setup.xIn.assign(points, 0.0);
    setup.yIn.assign(points, 0.0);
    setup.zLength = points;
    setup.xAxisLength = static_cast<std::size_t>(grid.nx);
    setup.yAxisLength = static_cast<std::size_t>(grid.ny);
    setup.pointCount = 0;
    return surfaceLayout(setup);
  }();
  host::LookupRecorder sizing, evaluation;
  callSizeInit(entries, layout, &sizing);
  callSimul(entries, layout, &evaluation);
  return {sizing.labels(), evaluation.labels()};
}

}  // namespace testing_support
