// A big fit's points go through the module a block at a time, through one
// layout sized to a block: the blocks cover the points in order, none
// longer than a call takes, and the values through them are bit for bit
// those of one call laid out over all the points (the model's value at a
// point does not depend on the others), for a curve and for a surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "fit/CurveFit.h"
#include "fit/PointBlocks.h"
#include "fit/SurfaceFit.h"
#include "host/CurveCall.h"
#include "host/SurfaceCall.h"
#include "tests/support/ModelPicks.h"
#include "tests/support/ModuleUnderTest.h"

namespace {

using testing_support::sameBits;

struct BlocksCase {
  std::size_t count;
  std::vector<std::size_t> expected;  // each block's count, by hand: n / calls shared out, the rest last
};

TEST(PointBlocks, CoverThePointsInOrderInEvenBlocksOfACallAtMost) {
  const std::vector<BlocksCase> cases{
      {0, {}},
      {1, {1}},
      {65536, {65536}},
      {65537, {32768, 32769}},
      {200003, {50000, 50001, 50001, 50001}},  // 200003 = 4·50000 + 3
      {1000000, std::vector<std::size_t>(16, 62500)},
  };
  for (const BlocksCase& c : cases) {
    const std::vector<fit::PointBlock> blocks = fit::pointBlocks(c.count);
    ASSERT_EQ(blocks.size(), c.expected.size()) << c.count;
    std::size_t first = 0;
    for (std::size_t k = 0; k < blocks.size(); ++k) {
      EXPECT_EQ(blocks[k].first, first) << c.count << " block " << k;
      EXPECT_EQ(blocks[k].count, c.expected[k]) << c.count << " block " << k;
      first += blocks[k].count;
    }
  }
}

// Evenly spread abscissae over [low, high], more than one call's block.
std::vector<double> spread(std::size_t count, double low, double high) {
  std::vector<double> t(count);
  for (std::size_t i = 0; i < count; ++i) t[i] = low + (high - low) * static_cast<double>(i) / static_cast<double>(count - 1);
  return t;
}

std::vector<double> gathered(const fit::ModelValues& values) {
  std::vector<double> all;
  for (std::size_t s = 0; s < values.segments(); ++s) {
    const std::span<const double> segment = values.segment(s);
    all.insert(all.end(), segment.begin(), segment.end());
  }
  return all;
}

constexpr std::size_t kManyPoints = 200003;

TEST(PointBlocks, ACurveThroughALayoutOfABlockGivesTheValuesOfOneCallOverAll) {
  const host::ModelSpec& model = testing_support::aCurve();
  const host::ModelEntries entries = testing_support::entries(model.prefix);
  const auto [low, high] = std::minmax_element(model.abscissae.begin(), model.abscissae.end());
  const std::vector<double> t = spread(kManyPoints, *low, *high);
  std::vector<double> parameters;
  for (const host::ParameterSpec& parameter : model.parameters) parameters.push_back(parameter.start);

  fit::CurveValues blocked(entries, model, t);
  EXPECT_EQ(blocked.layoutPoints(), fit::pointBlocks(kManyPoints).back().count);
  const std::vector<double> values = gathered(blocked(parameters));

  host::CurveCall whole(entries, model, t);
  whole.sizeInit();
  const std::span<const double> expected = whole.evaluate(parameters);
  ASSERT_EQ(values.size(), expected.size());
  for (std::size_t i = 0; i < values.size(); ++i) ASSERT_TRUE(sameBits(values[i], expected[i])) << "point " << i;
}

TEST(PointBlocks, ASurfaceThroughALayoutOfABlockGivesTheValuesOfOneCallOverAll) {
  const host::ModelSpec& model = testing_support::aSurface();
  const host::ModelEntries entries = testing_support::entries(model.prefix);
  // Scattered points, x and y each running its own way, so that a block
  // given another's coordinates, or its ranges, shows.
  host::Mesh mesh;
  for (std::size_t i = 0; i < kManyPoints; ++i) {
    mesh.x.push_back(-1 + 2 * static_cast<double>(i % 1000) / 999);
    mesh.y.push_back(1 - 2 * static_cast<double>(i) / (kManyPoints - 1));
  }
  std::vector<double> coefficients;
  for (const host::ParameterSpec& parameter : model.parameters) coefficients.push_back(parameter.start);
  const std::vector<double> values = fit::surfaceValues(entries, model, mesh.x, mesh.y, coefficients);

  const fit::PointGrid grid = fit::pointGrid(static_cast<std::int32_t>(kManyPoints));
  mesh.x.resize(static_cast<std::size_t>(grid.nx) * grid.ny, mesh.x.back());
  mesh.y.resize(mesh.x.size(), mesh.y.back());
  host::SurfaceCall whole(entries, model, mesh, grid.nx, grid.ny);
  whole.sizeInit();
  const std::span<const double> expected = whole.evaluate(coefficients);
  ASSERT_EQ(values.size(), kManyPoints);
  for (std::size_t i = 0; i < values.size(); ++i) ASSERT_TRUE(sameBits(values[i], expected[i])) << "point " << i;
}

}  // namespace
