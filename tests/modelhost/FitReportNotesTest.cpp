// What the text report's notes say: a parameter that ends on a bound is
// named with the bound's value (not its start), for every curve with an
// exact minimum, at the bound its expectations choose.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

#include "description/ModelExpectations.h"
#include "host/ModelCatalog.h"
#include "tests/support/InProcessModelhost.h"

namespace {

using testing_support::ModelExpectations;

std::string exactText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

std::vector<const ModelExpectations*> boundedCurves() {
  std::vector<const ModelExpectations*> models;
  for (const ModelExpectations& model : testing_support::modelExpectations()) {
    if (model.optionScenarios && model.exactMinimum) models.push_back(&model);
  }
  return models;
}

class BoundNote : public testing::TestWithParam<const ModelExpectations*> {};

TEST_P(BoundNote, NamesTheBoundsValue) {
  const ModelExpectations& model = *GetParam();
  const testing_support::OptionScenarios& scenarios = *model.optionScenarios;
  const std::string name = host::findModel(model.prefix)->parameters[scenarios.parameter].name;
  const double optimum = static_cast<double>(model.exactMinimum->parameters[scenarios.parameter]);
  const double bound = optimum * scenarios.boundAt, start = optimum * scenarios.startAt;
  const bool upper = bound < optimum;
  const testing_support::Outcome run = testing_support::runModelhost(
      {"fit", model.prefix, upper ? "--upper" : "--lower", name + "=" + exactText(bound), "--param",
       name + "=" + exactText(start)});
  ASSERT_EQ(run.status, 0) << run.err;
  std::smatch note;
  const std::regex pattern("note +" + name + " is on its (lower|upper) bound ([^;]+);");
  ASSERT_TRUE(std::regex_search(run.out, note, pattern)) << run.out;
  EXPECT_EQ(note[1].str(), upper ? "upper" : "lower");
  EXPECT_EQ(std::stod(note[2].str()), bound) << note[2].str() << " for the bound " << exactText(bound)
                                              << " (the start was " << exactText(start) << ")";
}

INSTANTIATE_TEST_SUITE_P(Curves, BoundNote, testing::ValuesIn(boundedCurves()),
                         [](const testing::TestParamInfo<const ModelExpectations*>& info) { return info.param->prefix; });

}  // namespace
