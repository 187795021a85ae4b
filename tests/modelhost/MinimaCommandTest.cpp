// modelhost minima in-process: every curve with data from every start of
// its published results (the model expectations), each ending as expected.
#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "description/ModelExpectations.h"
#include "tests/support/InProcessModelhost.h"

namespace {

using testing_support::Outcome;
using testing_support::runModelhost;

// The rows minima must print, in order: each curve with published results,
// its starts as they are listed.
struct ExpectedRow {
  std::string model;
  testing_support::StartEnd start;
  const testing_support::PublishedResults* published;
};

std::vector<ExpectedRow> expectedRows() {
  std::vector<ExpectedRow> rows;
  for (const testing_support::ModelExpectations& model : testing_support::modelExpectations()) {
    if (!model.published) continue;
    for (const testing_support::StartEnd& start : model.published->starts) {
      rows.push_back({model.prefix, start, &*model.published});
    }
  }
  return rows;
}

TEST(Minima, EveryRowAsExpectedAndExitZero) {
  const Outcome run = runModelhost({"minima"});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  std::istringstream lines(run.out);
  std::string line;
  std::size_t asExpected = 0;
  while (std::getline(lines, line)) {
    if (line.size() > 4 && line.substr(line.size() - 4) == " yes") ++asExpected;
  }
  EXPECT_EQ(asExpected, expectedRows().size()) << run.out;
  // Each start by name, and the value its end is held to, to as many
  // digits as it is published (certified minima to eleven).
  for (const ExpectedRow& row : expectedRows()) {
    EXPECT_NE(run.out.find(row.start.name), std::string::npos) << row.start.name;
    const testing_support::PublishedResults& published = *row.published;
    const bool runaway = row.start.verdict == "runaway";
    const bool certified = !runaway && published.certifiedMinimumSumOfSquares.has_value();
    const double value = runaway    ? *published.limitAtInfinity
                         : certified ? *published.certifiedMinimumSumOfSquares
                                     : published.minimumSumOfSquares;
    std::ostringstream shown;
    shown << std::scientific << std::setprecision(certified ? 10 : 5) << value;
    EXPECT_NE(run.out.find("  " + shown.str() + "  "), std::string::npos) << shown.str();
  }
}

TEST(Minima, JsonRowsCarryStartValueVerdictAndExpectation) {
  const Outcome run = runModelhost({"minima", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json rows = nlohmann::json::parse(run.out);
  const std::vector<ExpectedRow> expected = expectedRows();
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const ExpectedRow& want = expected[k];
    SCOPED_TRACE(want.model + " from " + want.start.name);
    EXPECT_EQ(rows[k]["model"], want.model);
    EXPECT_EQ(rows[k]["start"], want.start.name);
    EXPECT_EQ(rows[k]["start_values"].get<std::vector<double>>(), want.start.values);
    EXPECT_EQ(rows[k]["verdict"], want.start.verdict);
    EXPECT_EQ(rows[k]["expected"], want.start.verdict);
    EXPECT_EQ(rows[k]["as_expected"], true);
    // The published or certified value it is held to, and that it meets.
    const double sum = rows[k]["sum_of_squares"].get<double>();
    if (want.start.verdict == "minimum") {
      const double reference =
          want.published->certifiedMinimumSumOfSquares.value_or(want.published->minimumSumOfSquares);
      const double tolerance = want.published->certifiedMinimumSumOfSquares ? 1e-10 : 1e-5;
      EXPECT_EQ(rows[k]["published"].get<double>(), reference);
      EXPECT_LT(std::fabs(sum - reference), tolerance * reference) << sum;
    } else if (want.start.verdict == "runaway") {
      // Towards the published limit at infinity.
      const double limit = *want.published->limitAtInfinity;
      EXPECT_EQ(rows[k]["published"].get<double>(), limit);
      EXPECT_LT(std::fabs(sum - limit), 1e-5 * limit) << sum;
    }
  }
}

TEST(Minima, ModuleOptionLoadsTheGivenModule) {
  const Outcome run = runModelhost({"minima", "--module", "/nonexistent/libtestmodels.so"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("/nonexistent/libtestmodels.so"), std::string::npos) << run.err;
}

}  // namespace
