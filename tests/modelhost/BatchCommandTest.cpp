// modelhost batch in-process: the same lines for any number of threads (the
// test the tsan preset runs the threads through), the exit status from how
// the sets ended, and options refused before any set is fitted.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "input/CurveData.h"
#include "tests/support/InProcessModelhost.h"
#include "tests/support/ModelPicks.h"
#include "tests/support/ScratchFiles.h"

namespace {

using testing_support::Outcome;
using testing_support::runModelhost;

// Noisy copies of a curve's published data, each its own file.
std::vector<std::string> noisySets(const std::string& tag, int count) {
  const host::ModelSpec& model = testing_support::aCurveWithData();
  const input::CurveData data = input::builtinCurveData(model.dataFile);
  std::vector<std::string> paths;
  for (int k = 0; k < count; ++k) {
    std::ostringstream csv;
    csv.precision(17);
    csv << "t,y\n";
    for (std::size_t i = 0; i < data.t.size(); ++i) {
      csv << data.t[i] << ',' << data.y[i] * (1 + 0.002 * std::sin(5.0 * i + k)) << '\n';
    }
    paths.push_back(testing_support::writeFile(tag + "-" + std::to_string(k) + ".csv", csv.str()));
  }
  return paths;
}

std::vector<std::string> batchOf(std::vector<std::string> options, const std::vector<std::string>& sets) {
  std::vector<std::string> arguments{"batch", testing_support::aCurveWithData().alias, "-q"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  arguments.insert(arguments.end(), sets.begin(), sets.end());
  return arguments;
}

TEST(Batch, TheSameLinesInInputOrderForAnyNumberOfJobs) {
  const std::vector<std::string> sets = noisySets("batch-jobs", 12);
  const Outcome one = runModelhost(batchOf({"--jobs", "1"}, sets));
  ASSERT_EQ(one.status, 0) << one.err;
  const std::vector<std::string> lines = testing_support::lines(one.out);
  ASSERT_EQ(lines.size(), sets.size());
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const nlohmann::json line = nlohmann::json::parse(lines[k]);
    EXPECT_EQ(line["index"], k);
    EXPECT_EQ(line["name"], sets[k]);
    EXPECT_EQ(line["verdict"], "minimum");
  }
  for (const char* jobs : {"4", "7"}) {
    const Outcome many = runModelhost(batchOf({"--jobs", jobs}, sets));
    EXPECT_EQ(many.status, 0) << many.err;
    EXPECT_EQ(many.out, one.out) << jobs << " jobs";
  }
}

TEST(Batch, TheStatusSaysWhetherEverySetWasReadAndFittedToAMinimum) {
  const std::vector<std::string> good = noisySets("batch-status", 2);
  const std::string unreadable = testing_support::writeFile("batch-status-bad.csv", "t;y\n1;2\n");
  struct Case {
    const char* what;
    std::vector<std::string> options;
    std::vector<std::string> sets;
    int status;
  };
  const std::vector<Case> cases{
      {"every set at a minimum", {}, good, 0},
      {"a budget too small for a minimum", {"--budget", "3"}, good, 1},
      {"a set that cannot be read", {}, {good[0], unreadable, good[1]}, 2},
      {"unread and not at a minimum", {"--budget", "3"}, {unreadable, good[0]}, 2},
  };
  for (const Case& row : cases) {
    const Outcome run = runModelhost(batchOf(row.options, row.sets));
    EXPECT_EQ(run.status, row.status) << row.what << "\n" << run.err;
    EXPECT_EQ(testing_support::lines(run.out).size(), row.sets.size()) << row.what;
  }
}

TEST(Batch, OptionsNoSetCanMendAreRefusedBeforeAnyFit) {
  const std::vector<std::string> sets = noisySets("batch-refused", 1);
  // Each with the word the message must name.
  const std::vector<std::pair<std::vector<std::string>, std::string>> refused{
      {{"--jobs", "0"}, "--jobs"},   {{"--shard", "4/3"}, "--shard"},
      {{"--shard", "0/3"}, "--shard"}, {{"--shard", "2"}, "--shard"},
      {{"--level", "2"}, "--level"}, {{"--fix", "{unknown parameter}=1"}, "{unknown parameter}"},
  };
  for (const auto& [options, named] : refused) {
    const Outcome run = runModelhost(batchOf(testing_support::withPicks(options), sets));
    EXPECT_EQ(run.status, 2) << options[0] << ' ' << options[1];
    EXPECT_EQ(run.out, "") << options[0] << ' ' << options[1];
    EXPECT_NE(run.err.find(testing_support::withPicks(named)), std::string::npos) << run.err;
  }
}

TEST(Batch, ShardsTakeEveryNthSetFromTheKth) {
  const std::vector<std::string> sets = noisySets("batch-shards", 7);
  const Outcome second = runModelhost(batchOf({"--shard", "2/3", "--jobs", "2"}, sets));
  ASSERT_EQ(second.status, 0) << second.err;
  std::vector<int> indices;
  for (const std::string& line : testing_support::lines(second.out)) {
    indices.push_back(nlohmann::json::parse(line)["index"].get<int>());
  }
  EXPECT_EQ(indices, (std::vector<int>{1, 4}));
}

}  // namespace
