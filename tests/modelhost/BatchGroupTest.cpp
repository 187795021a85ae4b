// modelhost batch --group in-process: the groups of one long table fitted
// as the files the test splits the table into, for a curve and a surface;
// the same bytes for any --jobs; shards and --resume by group; a bad group's
// line; a group whose rows come again after another's; the group column
// matched as header names are; and what --group cannot be given with.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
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

// A model's points as CSV rows of numbers (no header), and its header.
struct Points {
  std::string model;
  std::vector<std::string> arguments;  // what its fit needs beyond --data
  std::vector<std::string> header;
  std::vector<std::vector<double>> rows;
};

Points curvePoints() {
  const host::ModelSpec& model = testing_support::aCurveWithData();
  const input::CurveData data = input::builtinCurveData(model.dataFile);
  Points points{model.alias, {}, {"t", "y"}, {}};
  for (std::size_t i = 0; i < data.t.size(); ++i) points.rows.push_back({data.t[i], data.y[i]});
  return points;
}

Points surfacePoints() {
  for (const testing_support::ModelExpectations& model : testing_support::modelExpectations()) {
    if (!model.surfaceFit) continue;
    Points points{model.prefix, model.surfaceFit->arguments, {"x", "y", "z"}, {}};
    std::ifstream file(std::string(TESTMODELS_SURFACE_DATA) + "/" + model.surfaceFit->dataFile);
    std::string line;
    std::getline(file, line);  // x,y,z
    while (std::getline(file, line)) {
      std::vector<double> row;
      std::istringstream fields(line);
      for (std::string field; std::getline(fields, field, ',');) row.push_back(std::stod(field));
      points.rows.push_back(row);
    }
    return points;
  }
  ADD_FAILURE() << "no surface has a fit case";
  return {};
}

// The long table: the group column second, its header as given, each group
// the points with the last value changed a little, differently per group.
std::string longTable(const Points& points, const std::vector<std::string>& groups,
                      const std::string& groupHeader = "sample") {
  std::ostringstream csv;
  csv.precision(17);
  csv << points.header[0] << ',' << groupHeader;
  for (std::size_t c = 1; c < points.header.size(); ++c) csv << ',' << points.header[c];
  csv << '\n';
  for (std::size_t g = 0; g < groups.size(); ++g) {
    for (std::size_t i = 0; i < points.rows.size(); ++i) {
      const std::vector<double>& row = points.rows[i];
      csv << row[0] << ',' << groups[g];
      for (std::size_t c = 1; c < row.size(); ++c) {
        csv << ',' << (c + 1 == row.size() ? row[c] * (1 + 0.002 * std::sin(5.0 * i + 3.0 * g)) : row[c]);
      }
      csv << '\n';
    }
  }
  return csv.str();
}

// The table cut into one file a group, its second column taken out.
std::vector<std::string> splitTable(const std::string& table, const std::string& tag) {
  const std::vector<std::string> lines = testing_support::lines(table);
  std::vector<std::string> order;
  std::map<std::string, std::string> files;
  const auto cut = [](const std::string& line, std::string* group) {
    const std::size_t first = line.find(','), second = line.find(',', first + 1);
    if (group) *group = line.substr(first + 1, second - first - 1);
    return line.substr(0, first) + line.substr(second) + '\n';
  };
  const std::string header = cut(lines[0], nullptr);
  for (std::size_t k = 1; k < lines.size(); ++k) {
    std::string group;
    const std::string row = cut(lines[k], &group);
    if (!files.count(group)) {
      order.push_back(group);
      files[group] = header;
    }
    files[group] += row;
  }
  std::vector<std::string> paths;
  for (const std::string& group : order) {
    paths.push_back(testing_support::writeFile(tag + "-" + group + ".csv", files[group]));
  }
  return paths;
}

std::vector<std::string> batchOf(const Points& points, std::vector<std::string> options,
                                 const std::vector<std::string>& sets) {
  std::vector<std::string> arguments{"batch", points.model, "-q"};
  arguments.insert(arguments.end(), points.arguments.begin(), points.arguments.end());
  arguments.insert(arguments.end(), options.begin(), options.end());
  arguments.insert(arguments.end(), sets.begin(), sets.end());
  return arguments;
}

std::vector<nlohmann::json> parsedLines(const std::string& out) {
  std::vector<nlohmann::json> parsed;
  for (const std::string& line : testing_support::lines(out)) parsed.push_back(nlohmann::json::parse(line));
  return parsed;
}

class BatchGroups : public testing::TestWithParam<Points (*)()> {};

TEST_P(BatchGroups, EachGroupIsFittedAsAFileOfItsRowsForAnyNumberOfJobs) {
  const Points points = GetParam()();
  ASSERT_FALSE(points.rows.empty());
  const std::vector<std::string> groups{"A 1", "b", "c"};
  const std::string table = longTable(points, groups);
  const std::string tag = "batch-group-" + points.model;
  const std::string tablePath = testing_support::writeFile(tag + ".csv", table);
  const std::vector<std::string> files = splitTable(table, tag);
  ASSERT_EQ(files.size(), groups.size());

  const Outcome separate = runModelhost(batchOf(points, {"--jobs", "1"}, files));
  const Outcome grouped = runModelhost(batchOf(points, {"--jobs", "1", "--group", "sample"}, {tablePath}));
  EXPECT_EQ(grouped.status, separate.status) << grouped.err;
  const std::vector<nlohmann::json> expected = parsedLines(separate.out), got = parsedLines(grouped.out);
  ASSERT_EQ(got.size(), groups.size()) << grouped.err;
  for (std::size_t k = 0; k < got.size(); ++k) {
    EXPECT_EQ(got[k]["index"], k);
    EXPECT_EQ(got[k]["name"], groups[k]);
    EXPECT_EQ(got[k]["data_source"], "'" + tablePath + "' group '" + groups[k] + "'");
    nlohmann::json fromTable = got[k], fromFile = expected[k];
    for (const char* key : {"name", "data_source"}) {
      fromTable.erase(key);
      fromFile.erase(key);
    }
    EXPECT_EQ(fromTable, fromFile) << "group " << groups[k];
  }
  // The same table from standard input, and on four threads: the same bytes.
  const Outcome fromInput = runModelhost(batchOf(points, {"--jobs", "4", "--group", "sample"}, {"-"}), table);
  const Outcome fourJobs = runModelhost(batchOf(points, {"--jobs", "4", "--group", "sample"}, {tablePath}));
  EXPECT_EQ(fourJobs.out, grouped.out);
  EXPECT_EQ(fromInput.status, grouped.status);
  const std::vector<nlohmann::json> piped = parsedLines(fromInput.out);
  ASSERT_EQ(piped.size(), got.size());
  for (std::size_t k = 0; k < got.size(); ++k) {
    EXPECT_EQ(piped[k]["data_source"], "standard input group '" + groups[k] + "'");
    EXPECT_EQ(piped[k]["parameters"], got[k]["parameters"]);
  }
}

INSTANTIATE_TEST_SUITE_P(CurveAndSurface, BatchGroups, testing::Values(&curvePoints, &surfacePoints),
                         [](const testing::TestParamInfo<Points (*)()>& info) {
                           return info.index == 0 ? std::string("Curve") : std::string("Surface");
                         });

std::vector<int> indicesOf(const std::string& out) {
  std::vector<int> indices;
  for (const nlohmann::json& line : parsedLines(out)) indices.push_back(line["index"].get<int>());
  return indices;
}

TEST(BatchGroup, ShardsAndResumeGoByTheGroupsIndex) {
  const Points points = curvePoints();
  const std::string table =
      testing_support::writeFile("batch-group-shards.csv", longTable(points, {"g0", "g1", "g2", "g3", "g4"}));
  const Outcome second = runModelhost(batchOf(points, {"--shard", "2/3", "--jobs", "2", "--group", "sample"}, {table}));
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(indicesOf(second.out), (std::vector<int>{1, 4}));
  std::vector<std::string> names;
  for (const nlohmann::json& line : parsedLines(second.out)) names.push_back(line["name"]);
  EXPECT_EQ(names, (std::vector<std::string>{"g1", "g4"}));

  // An earlier run that wrote groups 1 and 4: the rest are appended.
  const std::string resumed = testing_support::writeFile("batch-group-resume.jsonl", second.out);
  const std::string summary = testing_support::scratchFilePath("batch-group-resume-summary.json");
  const Outcome rest = runModelhost(
      batchOf(points, {"--resume", resumed, "--summary", summary, "--group", "sample"}, {table}));
  ASSERT_EQ(rest.status, 0) << rest.err;
  std::ifstream file(resumed);
  std::ostringstream text;
  text << file.rdbuf();
  EXPECT_EQ(indicesOf(text.str()), (std::vector<int>{1, 4, 0, 2, 3}));
  std::ifstream summaryFile(summary);
  const nlohmann::json counts = nlohmann::json::parse(summaryFile);
  EXPECT_EQ(counts["sets"], 3);
  EXPECT_EQ(counts["skipped"], 2);
}

// The line of the table that holds row `row` (from 0) of group `group`,
// counted from 1 with the header as line 1.
int tableLine(const Points& points, int group, int row) {
  return 2 + group * static_cast<int>(points.rows.size()) + row;
}

TEST(BatchGroup, ABadGroupGetsItsErrorLineAndTheOthersAreFitted) {
  const Points points = curvePoints();
  const std::vector<std::string> table = testing_support::lines(longTable(points, {"good", "bad", "last"}));
  const int badBegins = tableLine(points, 1, 0), badEnds = tableLine(points, 2, 0);
  struct Case {
    const char* what;
    int keptRows;         // of the bad group's, from its first
    std::string replaced;  // its third row's text; empty: as it was
    std::string said;      // what its error must say
  };
  const std::vector<Case> cases{
      {"a value that is not a number", static_cast<int>(points.rows.size()), "1,bad,oops",
       "group 'bad' line " + std::to_string(badBegins + 2) + ": y 'oops'"},
      {"too few points", 1, "", "group 'bad'"},
  };
  for (const Case& row : cases) {
    std::string text;
    for (std::size_t k = 0; k < table.size(); ++k) {
      const int number = static_cast<int>(k) + 1;
      if (number >= badBegins + row.keptRows && number < badEnds) continue;
      text += (number == badBegins + 2 && !row.replaced.empty() ? row.replaced : table[k]) + '\n';
    }
    const std::string path = testing_support::writeFile("batch-group-bad.csv", text);
    const Outcome run = runModelhost(batchOf(points, {"--group", "sample", "--jobs", "3"}, {path}));
    EXPECT_EQ(run.status, 2) << row.what << "\n" << run.err;
    const std::vector<nlohmann::json> lines = parsedLines(run.out);
    ASSERT_EQ(lines.size(), 3u) << row.what;
    EXPECT_EQ(lines[0]["verdict"], "minimum") << row.what;
    EXPECT_EQ(lines[1]["name"], "bad");
    EXPECT_EQ(lines[1]["error_cause"], "input") << row.what;
    EXPECT_NE(lines[1].value("error", "").find(row.said), std::string::npos) << row.what << ": " << lines[1];
    EXPECT_EQ(lines[2]["verdict"], "minimum") << row.what;
  }
}

TEST(BatchGroup, AGroupWhoseRowsComeAgainAfterAnothersIsBadInputNamingItAndTheLine) {
  const Points points = curvePoints();
  const std::string first = longTable(points, {"a", "b"});
  const std::string again = longTable(points, {"a"});
  // The header of the second table left off: a, b, then a again.
  const std::string text = first + again.substr(again.find('\n') + 1);
  const std::string path = testing_support::writeFile("batch-group-again.csv", text);
  const Outcome run = runModelhost(batchOf(points, {"--group", "sample"}, {path}));
  EXPECT_EQ(run.status, 2) << run.err;
  const std::vector<nlohmann::json> lines = parsedLines(run.out);
  ASSERT_EQ(lines.size(), 3u) << run.out;
  EXPECT_EQ(lines[0]["verdict"], "minimum");
  EXPECT_EQ(lines[1]["verdict"], "minimum");
  EXPECT_EQ(lines[2]["index"], 2);
  EXPECT_EQ(lines[2]["name"], "a");
  EXPECT_EQ(lines[2]["error_cause"], "input");
  const std::string error = lines[2].value("error", "");
  const int returns = tableLine(points, 2, 0), endedAt = tableLine(points, 1, 0) - 1;
  EXPECT_NE(error.find("line " + std::to_string(returns) + ": group 'a' comes again"), std::string::npos) << error;
  EXPECT_NE(error.find("end at line " + std::to_string(endedAt) + ")"), std::string::npos) << error;
}

TEST(BatchGroup, TheGroupColumnIsMatchedInAnyCaseQuotedOrWithBlanks) {
  const Points points = curvePoints();
  const std::vector<std::pair<std::string, std::string>> cases{
      {"Sample", "sample"}, {"\"SAMPLE\"", "sample"}, {" sample ", "Sample"}, {"sample", "\" sample \""}};
  for (const auto& [header, option] : cases) {
    const std::string path =
        testing_support::writeFile("batch-group-case.csv", longTable(points, {"x", "y"}, header));
    const Outcome run = runModelhost(batchOf(points, {"--group", option}, {path}));
    EXPECT_EQ(run.status, 0) << header << " / " << option << "\n" << run.err;
    EXPECT_EQ(indicesOf(run.out), (std::vector<int>{0, 1})) << header << " / " << option;
  }
}

TEST(BatchGroup, WhatGroupCannotBeGivenWithIsAUsageError) {
  const Points points = curvePoints();
  const std::string table = testing_support::writeFile("batch-group-usage.csv", longTable(points, {"x", "y"}));
  const std::string list = testing_support::writeFile("batch-group-usage.txt", table + "\n");
  const std::vector<std::pair<std::vector<std::string>, std::string>> refused{
      {{"--group", "sample", table, table}, "one FILE"},
      {{"--group", "sample", "--list", list}, "--list"},
      {{"--group", "sample", "--no-header", table}, "--no-header"},
      {{"--group", "run", table}, "'run'"},
  };
  for (const auto& [options, named] : refused) {
    const Outcome run = runModelhost(batchOf(points, options, {}));
    EXPECT_EQ(run.status, 2) << named;
    EXPECT_EQ(run.out, "") << named;
    EXPECT_NE(run.err.find(named), std::string::npos) << run.err;
  }
}

}  // namespace
