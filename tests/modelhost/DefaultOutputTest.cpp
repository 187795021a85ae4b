// modelhost eval and grid with nothing but the model: each model at its
// published start (for a curve at the published abscissae, for a surface on
// the default grid), as its expectations give rows of the output.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "description/ModelExpectations.h"
#include "tests/support/InProcessModelhost.h"
#include "tests/support/ScratchFiles.h"

namespace {

using testing_support::ModelExpectations;

std::vector<const ModelExpectations*> modelsWithDefaults() {
  std::vector<const ModelExpectations*> models;
  for (const ModelExpectations& model : testing_support::modelExpectations()) {
    if (model.defaultOutput.rows > 0) models.push_back(&model);
  }
  return models;
}

class DefaultOutput : public testing::TestWithParam<const ModelExpectations*> {};

TEST_P(DefaultOutput, HasThePublishedRows) {
  const ModelExpectations& model = *GetParam();
  const bool curve = model.catalog.kind == std::string("curve");
  const testing_support::Outcome run = testing_support::runModelhost({curve ? "eval" : "grid", model.catalog.alias});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const auto rows = testing_support::lines(run.out);
  ASSERT_EQ(rows.size(), model.defaultOutput.rows);
  EXPECT_EQ(rows[0], curve ? "t,y" : "x,y,z");
  for (const testing_support::DefaultOutputRow& want : model.defaultOutput.checked) {
    ASSERT_LT(want.row, rows.size());
    const std::string& row = rows[want.row];
    const std::size_t comma = row.rfind(',');
    ASSERT_NE(comma, std::string::npos) << row;
    EXPECT_EQ(row.substr(0, comma), want.leading) << "row " << want.row;
    if (std::isnan(want.last)) continue;
    const double last = std::stod(row.substr(comma + 1));
    if (want.tolerance == 0) {
      EXPECT_EQ(last, want.last) << "row " << want.row << ": " << row;
    } else {
      EXPECT_NEAR(last, want.last, want.tolerance) << "row " << want.row << ": " << row;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Models, DefaultOutput, testing::ValuesIn(modelsWithDefaults()),
                         [](const testing::TestParamInfo<const ModelExpectations*>& info) {
                           return info.param->prefix;
                         });

}  // namespace
