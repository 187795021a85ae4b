// modelhost grid in-process: coefficients, counts and ranges, and the blockwise evaluation against one call over the whole grid.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>

#include "host/ModelCatalog.h"
#include "host/SurfaceCall.h"
#include "modelhost/NumberFormat.h"
#include "tests/support/InProcessModelhost.h"
#include "tests/support/ModelPicks.h"
#include "tests/support/ModuleUnderTest.h"
#include "tests/support/NumberText.h"
#include "tests/support/ReferenceOutput.h"
#include "tests/support/ScratchFiles.h"

namespace {

using testing_support::aSurface;
using testing_support::numberArgument;
using testing_support::Outcome;
using testing_support::printedNumber;
using testing_support::referenceGridOutput;
using testing_support::runModelhost;
using testing_support::lines;

TEST(ModelhostGrid, BlockwiseEvaluationEqualsOneCallOverTheWholeGrid) {
  // modelhost goes through the module in blocks of at most 65536 points:
  // 300 x 300 in whole rows, 65537 x 2 in pieces of a row (the last one a
  // single point, whose x the module takes from the range start). Each z
  // must be the one a single call over the whole mesh gives, for every
  // surface.
  struct Case {
    std::int32_t nx, ny;
    double xStart, xEnd, yStart, yEnd;
  };
  for (const host::ModelSpec& model : host::models()) {
    if (model.kind != host::ModelKind::surface) continue;
    SCOPED_TRACE(model.prefix);
    for (const Case& c : {Case{300, 300, -2.5, 1.75, 3, -0.3}, Case{65537, 2, -1, 3, 0.5, -0.25}}) {
      const host::GridSpec grid{c.nx, c.ny, c.xStart, c.xEnd, c.yStart, c.yEnd};
      host::SurfaceCall call(testing_support::entries(model.prefix), model, grid);
      call.sizeInit();
      const auto z = call.evaluate(host::startValues(model));
      const auto mesh = call.mesh();
      const auto range = [](double start, double end) {
        return modelhost::formatDouble(start) + ":" + modelhost::formatDouble(end);
      };
      const Outcome run = runModelhost({"grid", model.alias, "--nx", std::to_string(c.nx), "--ny",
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
}

TEST(ModelhostGrid, CoefficientsCountsAndRanges) {
  // Every coefficient given (the surface's contract coefficients, all
  // different), on a 3 x 2 grid on x in [0, 1], y in [-2, 2].
  const host::ModelSpec& surface = aSurface();
  const std::vector<double>& c = testing_support::expectationsOf(surface).contractCoefficients;
  ASSERT_EQ(c.size(), surface.parameters.size());
  std::vector<std::string> arguments{"grid", surface.prefix};
  for (std::size_t j = 0; j < c.size(); ++j) {
    arguments.insert(arguments.end(), {"--param", surface.parameters[j].name + "=" + numberArgument(c[j])});
  }
  arguments.insert(arguments.end(), {"--nx", "3", "--ny", "2", "--x", "0:1", "--y", "-2:2"});
  const Outcome run = runModelhost(arguments);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            referenceGridOutput(surface, c, {.nx = 3, .ny = 2, .xStart = 0, .xEnd = 1, .yStart = -2, .yEnd = 2}));
  const auto rows = lines(run.out);
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[0], "x,y,z");
  const char* points[] = {"0,-2,", "0.5,-2,", "1,-2,", "0,2,", "0.5,2,", "1,2,"};
  for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(rows[k + 1].rfind(points[k], 0), 0u) << rows[k + 1];
}

TEST(ModelhostGrid, ASinglePointIsAtTheRangesStarts) {
  // At (0, 0), not (5, 5), with the surface's standard coefficients.
  const host::ModelSpec& surface = aSurface();
  std::string name = surface.alias;
  for (char& letter : name) letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  const Outcome one = runModelhost({"grid", name, "--nx", "1", "--ny", "1", "--x", "0:5", "--y", "0:5"});
  ASSERT_EQ(one.status, 0) << one.err;
  const double z = testing_support::referenceValue(surface, host::startValues(surface), 0, 0);
  EXPECT_EQ(one.out, "x,y,z\n0,0," + printedNumber(z) + "\n");
}

TEST(ModelhostGrid, CountsAreDecimalAndNaNHasNoSign) {
  // A leading zero is no octal: 010 points are ten.
  const host::ModelSpec& surface = aSurface();
  const Outcome ten = runModelhost({"grid", surface.alias, "--nx", "010", "--ny", "01", "--x", "0:9", "--y", "0:0"});
  ASSERT_EQ(ten.status, 0) << ten.err;
  const auto rows = lines(ten.out);
  ASSERT_EQ(rows.size(), 11u);
  const double z = testing_support::referenceValue(surface, host::startValues(surface), 9, 0);
  EXPECT_EQ(rows[10], "9,0," + printedNumber(z));
  // A point where a surface's expectations give NaN (such as 0 / 0), every
  // coefficient given.
  const host::ModelSpec* model = nullptr;
  const testing_support::ValueRow* nanRow = nullptr;
  for (const testing_support::ModelExpectations& m : testing_support::modelExpectations()) {
    for (const testing_support::ValueRow& row : m.values) {
      if (!nanRow && m.catalog.kind == std::string("surface") && std::isnan(row.expected) &&
          std::isfinite(row.point.at(0)) && std::isfinite(row.point.at(1))) {
        model = host::findModel(m.prefix);
        nanRow = &row;
      }
    }
  }
  ASSERT_NE(nanRow, nullptr) << "no surface's expectations have a NaN row";
  std::vector<std::string> arguments{"grid", model->alias};
  for (std::size_t j = 0; j < nanRow->parameters.size(); ++j) {
    arguments.insert(arguments.end(),
                     {"--param", model->parameters[j].name + "=" + numberArgument(nanRow->parameters[j])});
  }
  const std::string x = numberArgument(nanRow->point.at(0)), y = numberArgument(nanRow->point.at(1));
  arguments.insert(arguments.end(), {"--nx", "1", "--ny", "1", "--x", x + ":" + x, "--y", y + ":" + y});
  const Outcome nan = runModelhost(arguments);
  ASSERT_EQ(nan.status, 0) << nan.err;
  EXPECT_EQ(nan.out, "x,y,z\n" + printedNumber(nanRow->point[0]) + "," + printedNumber(nanRow->point[1]) + ",nan\n")
      << model->prefix << " " << nanRow->name;
}

}  // namespace
