// modelhost scan in-process: from x0 itself (a spread of 0,0) every start
// ends at the minimum the model's expectations publish, and the summary
// says so; starts farther out are judged against the same value.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "description/ModelExpectations.h"
#include "tests/support/InProcessModelhost.h"
#include "tests/support/ModelPicks.h"
#include "tests/support/ScratchFiles.h"

namespace {

using testing_support::Outcome;
using testing_support::runModelhost;

double publishedMinimum(const host::ModelSpec& model) {
  const testing_support::PublishedResults& published = *testing_support::expectationsOf(model).published;
  return published.certifiedMinimumSumOfSquares.value_or(published.minimumSumOfSquares);
}

// The digits it is given to: NIST certifies eleven, the collection prints six.
double publishedDigits(const host::ModelSpec& model) {
  return testing_support::expectationsOf(model).published->certifiedMinimumSumOfSquares ? 1e-10 : 1e-5;
}

TEST(Scan, FromTheStandardStartEveryStartReachesThePublishedMinimum) {
  const host::ModelSpec& model = testing_support::aCurveWithData();
  const std::string summary = testing_support::scratchFilePath("scan-x0-summary.json");
  const Outcome run = runModelhost(
      {"scan", model.alias, "--starts", "3", "--spread", "0,0", "-q", "--jobs", "2", "--summary", summary});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = testing_support::lines(run.out);
  ASSERT_EQ(lines.size(), 3u);
  for (const std::string& text : lines) {
    const nlohmann::json line = nlohmann::json::parse(text);
    std::size_t j = 0;
    for (const auto& [name, value] : line["start"].items()) {
      EXPECT_EQ(value.get<double>(), model.parameters[j++].start) << name;
    }
    EXPECT_NEAR(line["sum_of_squares"].get<double>(), publishedMinimum(model), 1e-9 * publishedMinimum(model));
    EXPECT_EQ(line["verdict"], "minimum");
    EXPECT_EQ(line["end"], "minimum");
    EXPECT_EQ(line["verdict_wrong"], false);
  }
  std::ifstream file(summary);
  const nlohmann::json totals = nlohmann::json::parse(file);
  EXPECT_EQ(totals["reached_minimum"], 1.0);
  EXPECT_EQ(totals["verdict_wrong"], 0.0);
}

TEST(Scan, EachEndJudgedAgainstThePublishedMinimum) {
  const host::ModelSpec& model = testing_support::aCurveWithData();
  const Outcome run = runModelhost({"scan", model.alias, "--starts", "40", "--seed", "3", "-q",
                                    "--summary", testing_support::scratchFilePath("scan-far-summary.json")});
  const std::vector<std::string> lines = testing_support::lines(run.out);
  ASSERT_EQ(lines.size(), 40u) << run.err;
  std::size_t wrong = 0;
  for (const std::string& text : lines) {
    const nlohmann::json line = nlohmann::json::parse(text);
    const double reached = line["sum_of_squares"].get<double>();
    const bool atMinimum =
        std::fabs(reached - publishedMinimum(model)) <= publishedDigits(model) * publishedMinimum(model);
    if (atMinimum) EXPECT_EQ(line["end"], "minimum") << text;
    if (!atMinimum) EXPECT_NE(line["end"], "minimum") << text;
    const bool calledMinimum = line["verdict"] == "minimum";
    const bool documented = line["end"] != "other";
    EXPECT_EQ(line["verdict_wrong"], calledMinimum != documented) << text;
    wrong += calledMinimum != documented;
  }
  EXPECT_EQ(run.status, wrong ? 1 : 0);
}

}  // namespace
