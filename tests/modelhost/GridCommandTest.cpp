// modelhost grid in-process: coefficients, counts and ranges, and the blockwise evaluation against one call over the whole grid.
#include <gtest/gtest.h>

#include <string>

#include "host/ModelCatalog.h"
#include "host/SurfaceCall.h"
#include "modelhost/NumberFormat.h"
#include "tests/support/InProcessModelhost.h"
#include "tests/support/ModuleUnderTest.h"
#include "tests/support/ScratchFiles.h"

namespace {

using testing_support::Outcome;
using testing_support::runModelhost;
using testing_support::lines;

TEST(ModelhostGrid, BlockwiseEvaluationEqualsOneCallOverTheWholeGrid) {
  // modelhost goes through the module in blocks of at most 65536 points:
  // 300 x 300 in whole rows, 65537 x 2 in pieces of a row (the last one a
  // single point, whose x the module takes from the range start). Each z
  // must be the one a single call over the whole mesh gives.
  const host::ModelSpec& model = *host::findModel("test3d2");
  struct Case {
    std::int32_t nx, ny;
    double xStart, xEnd, yStart, yEnd;
  };
  for (const Case& c : {Case{300, 300, -2.5, 1.75, 3, -0.3}, Case{65537, 2, -1, 3, 0.5, -0.25}}) {
    const host::GridSpec grid{c.nx, c.ny, c.xStart, c.xEnd, c.yStart, c.yEnd};
    host::SurfaceCall call(testing_support::entries(model.prefix), model, grid);
    call.sizeInit();
    const auto z = call.evaluate(host::startValues(model));
    const host::Mesh& mesh = call.mesh();
    const auto range = [](double start, double end) {
      return modelhost::formatDouble(start) + ":" + modelhost::formatDouble(end);
    };
    const Outcome run = runModelhost({"grid", "test3d2", "--nx", std::to_string(c.nx), "--ny",
                                      std::to_string(c.ny), "--x", range(c.xStart, c.xEnd), "--y",
                                      range(c.yStart, c.yEnd)});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto rows = lines(run.out);
    ASSERT_EQ(rows.size(), z.size() + 1);
    std::size_t differing = 0;
    for (std::size_t j = 0; j < z.size(); ++j) {
      const std::string expected = modelhost::formatDouble(mesh.x[j]) + "," +
                                   modelhost::formatDouble(mesh.y[j]) + "," +
                                   modelhost::formatDouble(z[j]);
      if (rows[j + 1] != expected && differing++ < 3) ADD_FAILURE() << j << ": " << rows[j + 1] << " vs " << expected;
    }
    EXPECT_EQ(differing, 0u) << c.nx << " x " << c.ny;
  }
}

TEST(ModelhostGrid, CoefficientsCountsAndRanges) {
  // z = 3 at every point of a 3 x 2 grid on x in [0, 1], y in [-2, 2].
  const Outcome run = runModelhost({"grid", "Paraboloid", "--param", "c1=0", "--param", "c2=0",
                                    "--param", "c6=3", "--nx", "3", "--ny", "2", "--x", "0:1",
                                    "--y", "-2:2"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "x,y,z\n0,-2,3\n0.5,-2,3\n1,-2,3\n0,2,3\n0.5,2,3\n1,2,3\n");
}

TEST(ModelhostGrid, ASinglePointIsAtTheRangesStarts) {
  // At (0, 0) with c = (1, 1, 0.5, 1, 0.1, 1): A = -0.25, B = 0,
  // z = 1 / (0.0625 + 0.1).
  const Outcome one = runModelhost({"grid", "TEST3D2", "--nx", "1", "--ny", "1", "--x", "0:5", "--y", "0:5"});
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(one.out, "x,y,z\n0,0,6.153846153846153\n");
  EXPECT_EQ(1 / (0.0625 + 0.1), 6.153846153846153);
}

TEST(ModelhostGrid, CountsAreDecimalAndNaNHasNoSign) {
  // A leading zero is no octal: 010 points are ten.
  const Outcome ten = runModelhost({"grid", "paraboloid", "--nx", "010", "--ny", "01", "--x", "0:9", "--y", "0:0"});
  ASSERT_EQ(ten.status, 0) << ten.err;
  const auto rows = lines(ten.out);
  ASSERT_EQ(rows.size(), 11u);
  EXPECT_EQ(rows[10], "9,0,81");
  // Test3D2 at (0, 0) with c1 = c3 = c5 = 0: A = 0, B = 0, z = 0 / 0.
  const Outcome nan = runModelhost({"grid", "test3d2", "--param", "c1=0", "--param", "c3=0", "--param", "c5=0",
                                    "--nx", "1", "--ny", "1", "--x", "0:0", "--y", "0:0"});
  ASSERT_EQ(nan.status, 0) << nan.err;
  EXPECT_EQ(nan.out, "x,y,z\n0,0,nan\n");
}

}  // namespace
