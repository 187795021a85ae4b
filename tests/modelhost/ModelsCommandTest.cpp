// modelhost models: the catalog as people and scripts read it, against the
// published problems as each model's expectations write them out; and the
// text tables of models and minima, whose columns take the widest cell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "modelhost/MinimaTable.h"
#include "modelhost/ModelsCommand.h"
#include "modelhost/NumberFormat.h"
#include "description/ModelExpectations.h"
#include "tests/support/InProcessModelhost.h"
#include "tests/support/ScratchFiles.h"
#include "tests/support/TextTableCells.h"

namespace {

using testing_support::ModelExpectations;
using testing_support::Outcome;
using testing_support::runModelhost;

std::string formatted(double value) { return modelhost::formatDouble(value); }

TEST(ModelhostModels, TableHasOneRowPerModelWithItsPublishedFacts) {
  const Outcome run = runModelhost({"models"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const auto cells = testing_support::tableCells(testing_support::lines(run.out));
  const auto& all = testing_support::modelExpectations();
  ASSERT_EQ(cells.size(), all.size() + 1);
  EXPECT_EQ(cells[0], (std::vector<std::string>{"model", "alias", "kind", "parameters", "points", "data",
                                                "f(x0)", "minimum"}));
  for (std::size_t m = 0; m < all.size(); ++m) {
    const ModelExpectations& want = all[m];
    const bool curve = want.catalog.kind == std::string("curve");
    const std::string none = "-";
    EXPECT_EQ(cells[m + 1],
              (std::vector<std::string>{
                  want.prefix, want.catalog.alias, want.catalog.kind, std::to_string(want.catalog.starts.size()),
                  curve ? std::to_string(want.catalog.abscissae) : none,
                  *want.catalog.dataFile ? want.catalog.dataFile : none,
                  want.published ? formatted(want.published->initialSumOfSquares) : none,
                  want.published ? formatted(want.published->minimumSumOfSquares) : none}));
  }
}

TEST(ModelhostModels, LongNamesDoNotRunIntoTheNextCell) {
  // A model whose every name is longer than any of today's.
  host::ModelSpec wide = host::models().front();
  wide.prefix = "AnExponentialCurveOfVeryManyLetters";
  wide.alias = "anexponentialcurveofverymanyletters";
  wide.dataFile = "an-exponential-curve-with-a-long-name.csv";
  std::vector<host::ModelSpec> models = host::models();
  models.insert(models.begin() + 1, wide);
  const auto cells = testing_support::tableCells(testing_support::lines(modelhost::modelsTable(models)));
  ASSERT_EQ(cells.size(), models.size() + 1);
  EXPECT_EQ(cells[2][0], wide.prefix);
  EXPECT_EQ(cells[2][1], wide.alias);
  EXPECT_EQ(cells[2][5], wide.dataFile);
  EXPECT_EQ(cells[1][0], models.front().prefix);

  // minima's table likewise, with a long prefix and start name.
  modelhost::MinimaRow row{wide.prefix,
                           {"a start named at great length", {}, fit::FitVerdict::minimum, 1.5, 1e-5, "published"},
                           {},
                           true};
  row.fit.verdict = fit::FitVerdict::minimum;
  const std::string text = modelhost::minimaText({row, row});
  std::vector<std::string> lines = testing_support::lines(text);
  lines.resize(3);  // the table, before the messages
  const auto minima = testing_support::tableCells(lines);
  EXPECT_EQ(minima[1][0], wide.prefix);
  EXPECT_EQ(minima[1][1], "a start named at great length");
  EXPECT_EQ(minima[2][7], "yes");
}

TEST(ModelhostModels, JsonCarriesEveryPublishedFact) {
  const Outcome run = runModelhost({"models", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json models = nlohmann::json::parse(run.out);
  const auto& all = testing_support::modelExpectations();
  ASSERT_EQ(models.size(), all.size());
  for (std::size_t m = 0; m < models.size(); ++m) {
    const nlohmann::json& model = models[m];
    const ModelExpectations& want = all[m];
    const testing_support::CatalogFacts& facts = want.catalog;
    SCOPED_TRACE(want.prefix);
    EXPECT_EQ(model["model"], want.prefix);
    EXPECT_EQ(model["alias"], facts.alias);
    EXPECT_EQ(model["kind"], facts.kind);
    ASSERT_EQ(model["parameters"].size(), facts.properties.size());
    for (std::size_t k = 0; k < facts.properties.size(); ++k) {
      std::string name(1, facts.kind == std::string("curve") ? 'x' : 'c');
      name += std::to_string(k + 1);
      EXPECT_EQ(model["parameters"][k]["name"], name);
      EXPECT_EQ(model["parameters"][k]["property"], facts.properties[k]) << name;
      EXPECT_EQ(model["parameters"][k]["start"], facts.starts[k]) << name;
    }
    if (facts.abscissae == 0) {
      EXPECT_FALSE(model.contains("abscissae"));
      EXPECT_FALSE(model.contains("data"));
      EXPECT_FALSE(model.contains("published"));
      continue;
    }
    ASSERT_EQ(model["abscissae"].size(), facts.abscissae);
    EXPECT_EQ(model["abscissae"].front(), facts.firstAbscissa);
    EXPECT_EQ(model["abscissae"].back(), facts.lastAbscissa);
    EXPECT_EQ(model["data"], facts.dataFile);
    ASSERT_TRUE(want.published);
    const testing_support::PublishedResults& expected = *want.published;
    const nlohmann::json& published = model["published"];
    EXPECT_EQ(published["initial_sum_of_squares"], expected.initialSumOfSquares);
    EXPECT_EQ(published["minimum_sum_of_squares"], expected.minimumSumOfSquares);
    // The harder starts: all but the standard one.
    ASSERT_EQ(published["hard_starts"].size() + 1, expected.starts.size());
    for (std::size_t s = 1; s < expected.starts.size(); ++s) {
      const nlohmann::json& start = published["hard_starts"][s - 1];
      EXPECT_EQ(start["name"], expected.starts[s].name);
      EXPECT_EQ(start["start"].get<std::vector<double>>(), expected.starts[s].values) << expected.starts[s].name;
      EXPECT_EQ(start["expected"], expected.starts[s].verdict) << expected.starts[s].name;
    }
    EXPECT_EQ(published.value("certified_minimum_sum_of_squares", 0.0),
              expected.certifiedMinimumSumOfSquares.value_or(0.0));
    EXPECT_EQ(published.value("limit_at_infinity", 0.0), expected.limitAtInfinity.value_or(0.0));
  }
}

}  // namespace
