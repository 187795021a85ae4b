// The identifier block's table in docs/interface.md, which the kit ships:
// a row for every position, in order, each with the integer the exported
// block holds there, the item that integer names, and the models whose
// entry points look that item up, as a recorder sees them do.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/ModelCatalog.h"
#include "tests/support/CurveLayouts.h"
#include "tests/support/ModuleUnderTest.h"
#include "tests/support/SurfaceLayouts.h"

namespace {

struct Row {
  int first, last;          // positions
  int firstValue, lastValue;  // integers
  std::string item;         // "P13", or empty for a group no lookup names
  std::string usedBy;       // "Osb1, Osb2, Bard", or "—"
  std::string line;
};

std::vector<Row> tableRows() {
  std::ifstream in(std::string(TESTMODELS_SOURCE_DIR) + "/docs/interface.md", std::ios::binary);
  std::vector<Row> rows;
  bool inTable = false;
  // "| 20 | 13 | `P13`: property 13, ... | Osb1, Osb2, Bard |", or a
  // range "| 0–4 | 1–5 | no item: ... | — |".
  const std::regex row(R"(^\| (\d+)(?:–(\d+))? \| (\d+)(?:–(\d+))? \| (`([PIOV]\d+)`: )?[^|]* \| ([^|]*) \|$)");
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("| Position | Integer | Item it names | Used by |")) {
      inTable = true;
      continue;
    }
    if (!inTable || line.starts_with("|---")) continue;
    if (!line.starts_with("|")) break;
    std::smatch m;
    if (!std::regex_match(line, m, row)) {
      ADD_FAILURE() << "docs/interface.md: cannot read the row " << line;
      continue;
    }
    const int first = std::stoi(m[1]), firstValue = std::stoi(m[3]);
    rows.push_back({first, m[2].matched ? std::stoi(m[2]) : first, firstValue,
                    m[4].matched ? std::stoi(m[4]) : firstValue, m[6], m[7], line});
  }
  return rows;
}

// Which models look up each item ("P13" → {Osb1, ...}), from a recorder
// on the sizing entry and one evaluation of each.
std::map<std::string, std::set<std::string>> recordedUse() {
  std::map<std::string, std::set<std::string>> use;
  for (const host::ModelSpec& model : host::models()) {
    const host::ModelEntries entries = testing_support::entries(model.prefix);
    const std::vector<double> start = host::startValues(model);
    const std::vector<double> t{1, 2};
    host::CallLayout layout = [&] {
      if (model.kind == host::ModelKind::curve) return testing_support::curveLayout(model.prefix, 2, start, t, 2);
      std::array<double, 6> c{};
      std::copy(start.begin(), start.end(), c.begin());
      testing_support::SurfaceSetup setup{c, 2, 2, -1, 1, -1, 1};
      setup.xIn = {-1, 1, -1, 1};
      setup.yIn = {-1, -1, 1, 1};
      setup.zLength = 4;
      setup.xAxisLength = 2;
      setup.yAxisLength = 2;
      setup.pointCount = 0;
      return testing_support::surfaceLayout(setup);
    }();
    host::LookupRecorder recorder;
    testing_support::callSizeInit(entries, layout, &recorder);
    for (const std::string& label : recorder.labels()) use[label].insert(model.prefix);
    recorder.clear();
    testing_support::callSimul(entries, layout, &recorder);
    for (const std::string& label : recorder.labels()) use[label].insert(model.prefix);
  }
  return use;
}

std::set<std::string> listed(const std::string& cell) {
  std::set<std::string> names;
  if (cell == "—") return names;
  std::istringstream in(cell);
  for (std::string name; std::getline(in, name, ',');) {
    while (!name.empty() && name.front() == ' ') name.erase(0, 1);
    names.insert(name);
  }
  return names;
}

TEST(IdentifierTable, EveryPositionInOrderWithTheBlocksInteger) {
  const std::vector<Row> rows = tableRows();
  ASSERT_FALSE(rows.empty()) << "docs/interface.md has no identifier table";
  const std::int32_t* block = testing_support::module().typeidentif();
  int next = 0;
  for (const Row& row : rows) {
    EXPECT_EQ(row.first, next) << row.line;
    EXPECT_EQ(row.lastValue - row.firstValue, row.last - row.first) << row.line;
    for (int p = row.first; p <= row.last && p < 60; ++p) {
      EXPECT_EQ(block[p], row.firstValue + (p - row.first)) << "position " << p << ": " << row.line;
    }
    next = row.last + 1;
  }
  EXPECT_EQ(next, 60);
}

TEST(IdentifierTable, EachItemIsNamedByItsIntegerAndUsedByTheModelsThatLookItUp) {
  const std::map<std::string, std::set<std::string>> use = recordedUse();
  // The first position of each kind's identifiers.
  const std::map<char, int> base{{'P', 8}, {'I', 41}, {'O', 44}, {'V', 47}};
  std::set<std::string> described;
  for (const Row& row : tableRows()) {
    if (row.item.empty()) {
      EXPECT_EQ(row.usedBy, "—") << row.line;
      continue;
    }
    EXPECT_EQ(row.first, row.last) << row.line;
    EXPECT_EQ(std::stoi(row.item.substr(1)), row.firstValue) << row.line;
    EXPECT_EQ(row.first, base.at(row.item.front()) + row.firstValue - 1) << row.line;
    const auto found = use.find(row.item);
    EXPECT_EQ(listed(row.usedBy), found == use.end() ? std::set<std::string>{} : found->second) << row.line;
    described.insert(row.item);
  }
  for (const auto& [item, models] : use) EXPECT_TRUE(described.count(item)) << item << " is looked up but has no row";
}

}  // namespace
