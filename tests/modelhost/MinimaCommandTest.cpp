// modelhost minima in-process: every curve from every start of its
// description, each end as expected.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/InProcessModelhost.h"

namespace {

using testing_support::Outcome;
using testing_support::runModelhost;

TEST(Minima, EveryRowAsExpectedAndExitZero) {
  const Outcome run = runModelhost({"minima"});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  std::istringstream lines(run.out);
  std::string line;
  int asExpected = 0;
  while (std::getline(lines, line)) {
    if (line.size() > 4 && line.substr(line.size() - 4) == " yes") ++asExpected;
  }
  EXPECT_EQ(asExpected, 10) << run.out;
  for (const char* shown : {"5.4648946975e-05", "4.01377e-02", "8.21487e-03", "1.74286e+01",
                            "NIST MGH17 start 1", "100 x0"}) {
    EXPECT_NE(run.out.find(shown), std::string::npos) << shown;
  }
}

TEST(Minima, JsonRowsCarryStartValueVerdictAndExpectation) {
  const Outcome run = runModelhost({"minima", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json rows = nlohmann::json::parse(run.out);
  ASSERT_EQ(rows.size(), 10u);
  struct Row {
    const char* model;
    const char* start;
    double first;  // the start's first value
    const char* verdict;
  };
  const Row expected[] = {{"Osb1", "x0", 0.5, "minimum"},
                          {"Osb1", "NIST MGH17 start 1", 50, "minimum"},
                          {"Osb1", "10 x0", 5, "minimum"},
                          {"Osb1", "100 x0", 50, "minimum"},
                          {"Osb2", "x0", 1.3, "minimum"},
                          {"Osb2", "10 x0", 13, "frozen"},
                          {"Osb2", "100 x0", 130, "frozen"},
                          {"Bard", "x0", 1, "minimum"},
                          {"Bard", "10 x0", 10, "runaway"},
                          {"Bard", "100 x0", 100, "runaway"}};
  for (std::size_t k = 0; k < rows.size(); ++k) {
    EXPECT_EQ(rows[k]["model"], expected[k].model) << k;
    EXPECT_EQ(rows[k]["start"], expected[k].start) << k;
    EXPECT_EQ(rows[k]["start_values"][0].get<double>(), expected[k].first) << k;
    EXPECT_EQ(rows[k]["verdict"], expected[k].verdict) << k;
    EXPECT_EQ(rows[k]["expected"], expected[k].verdict) << k;
    EXPECT_EQ(rows[k]["as_expected"], true) << k;
  }
  EXPECT_EQ(rows[1]["published"].get<double>(), 5.4648946975e-05);
  EXPECT_NEAR(rows[1]["sum_of_squares"].get<double>(), 5.4648946975e-05, 1e-15);
  // Bard from 100 x0 approaches the sum of squares about the data's mean.
  EXPECT_NEAR(rows[9]["sum_of_squares"].get<double>(), 17.4286933, 1e-5 * 17.4286933);
}

TEST(Minima, ModuleOptionLoadsTheGivenModule) {
  const Outcome run = runModelhost({"minima", "--module", "/nonexistent/libtestmodels.so"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("/nonexistent/libtestmodels.so"), std::string::npos) << run.err;
}

// Plots and the bad-input cases (POSIX paths, a plot beside every run) are
// for the build that draws plots; the Windows build refuses --plot, which
// the program's own tests check.

}  // namespace
