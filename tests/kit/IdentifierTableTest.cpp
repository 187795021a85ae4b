// The identifier block's table in docs/interface.md, which the kit ships:
// a row for every position, in order, each with the integer the exported
// block holds there, the item that integer names, and who looks that item
// up, said by family and rule (every curve, every surface, a curve's
// parameter, no one) as a recorder sees the catalog's models do, so that a
// new model changes no row. The per-model facts, which property holds
// which parameter, are the README's model table's; it is checked here
// against the same recorder.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "host/ModelCatalog.h"
#include "tests/support/ModuleUnderTest.h"
#include "tests/support/RecordedCalls.h"

namespace {

struct Row {
  int first, last;          // positions
  int firstValue, lastValue;  // integers
  std::string item;         // "P13", or empty for a group no lookup names
  std::string usedBy;       // "every curve", ..., or "—"
  std::string line;
};

std::vector<Row> tableRows() {
  std::ifstream in(std::string(TESTMODELS_SOURCE_DIR) + "/docs/interface.md", std::ios::binary);
  std::vector<Row> rows;
  bool inTable = false;
  // "| 20 | 13 | `P13`: property 13, ... | every curve |", or a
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

// What a recorder sees each model look up, in order, on the sizing entry
// and one evaluation (a curve at two abscissae, a surface on a 2 x 2 grid).
std::map<std::string, std::vector<std::string>> recordedLookups() {
  std::map<std::string, std::vector<std::string>> lookups;
  const std::vector<double> t{1, 2};
  for (const host::ModelSpec& model : host::models()) {
    auto [sizing, evaluation] = testing_support::recordedLookups(model, t, {2, 2, -1, 1, -1, 1});
    sizing.insert(sizing.end(), evaluation.begin(), evaluation.end());
    lookups[model.prefix] = std::move(sizing);
  }
  return lookups;
}

// Which models look up each item ("P13" → {Osb1, ...}).
std::map<std::string, std::set<std::string>> recordedUse() {
  std::map<std::string, std::set<std::string>> use;
  for (const auto& [prefix, labels] : recordedLookups()) {
    for (const std::string& label : labels) use[label].insert(prefix);
  }
  return use;
}

std::set<std::string> prefixesOf(host::ModelKind kind) {
  std::set<std::string> prefixes;
  for (const host::ModelSpec& model : host::models()) {
    if (model.kind == kind) prefixes.insert(model.prefix);
  }
  return prefixes;
}

// "P20" for a property.
std::string propertyItem(int property) {
  std::string item(1, 'P');  // (appended, not "P" + ...: GCC 12 warns of an overlap there that is none)
  return item += std::to_string(property);
}

// The curves whose parameter lists put a parameter on the item.
std::set<std::string> curvesWithParameterAt(const std::string& item) {
  std::set<std::string> prefixes;
  for (const host::ModelSpec& model : host::models()) {
    if (model.kind != host::ModelKind::curve) continue;
    for (const host::ParameterSpec& parameter : model.parameters) {
      if (propertyItem(parameter.property) == item) prefixes.insert(model.prefix);
    }
  }
  return prefixes;
}

// The "Used by" cells, one for each rule.
const std::string kEveryCurve = "every curve";
const std::string kEverySurface = "every surface";
const std::string kCurveParameter = "a curve with a parameter there (the README's model table)";
const std::string kNoOne = "—";

// The cell an item's row must have, from the models that look it up; empty
// when no rule says who they are.
std::string usedByRule(const std::string& item, const std::set<std::string>& users) {
  if (users.empty()) return kNoOne;
  // A parameter first, even where every curve has one there: the next
  // curve need not.
  const std::set<std::string> parameterCurves = curvesWithParameterAt(item);
  if (!parameterCurves.empty() && users == parameterCurves) return kCurveParameter;
  if (users == prefixesOf(host::ModelKind::surface)) return kEverySurface;
  if (users == prefixesOf(host::ModelKind::curve)) return kEveryCurve;
  return "";
}

std::string joined(const std::set<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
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

TEST(IdentifierTable, EachItemIsNamedByItsIntegerAndUsedByTheRuleItsLookupsFollow) {
  const std::map<std::string, std::set<std::string>> use = recordedUse();
  // The first position of each kind's identifiers.
  const std::map<char, int> base{{'P', 8}, {'I', 41}, {'O', 44}, {'V', 47}};
  std::set<std::string> described;
  for (const Row& row : tableRows()) {
    if (row.item.empty()) {
      EXPECT_EQ(row.usedBy, kNoOne) << row.line;
      continue;
    }
    EXPECT_EQ(row.first, row.last) << row.line;
    EXPECT_EQ(std::stoi(row.item.substr(1)), row.firstValue) << row.line;
    EXPECT_EQ(row.first, base.at(row.item.front()) + row.firstValue - 1) << row.line;
    const auto found = use.find(row.item);
    const std::set<std::string> users = found == use.end() ? std::set<std::string>{} : found->second;
    const std::string rule = usedByRule(row.item, users);
    EXPECT_NE(rule, "") << "docs/interface.md: " << row.item << " is looked up by " << joined(users)
                        << ", which is not every curve, every surface, nor the curves with a parameter there ("
                        << joined(curvesWithParameterAt(row.item)) << ")";
    if (!rule.empty()) {
      EXPECT_EQ(row.usedBy, rule) << "docs/interface.md: " << row.item << " is looked up by " << joined(users)
                                  << "\n" << row.line;
    }
    described.insert(row.item);
  }
  for (const auto& [item, models] : use) {
    EXPECT_TRUE(described.count(item)) << "docs/interface.md: " << item << " is looked up by " << joined(models)
                                       << " but has no row";
  }
}

TEST(IdentifierTable, NamesNoModel) {
  // The table is the interface's, the same for every model: a row that
  // names one goes wrong with the next.
  for (const Row& row : tableRows()) {
    for (const host::ModelSpec& model : host::models()) {
      const std::string firstWord = model.title.substr(0, model.title.find(' '));
      for (const std::string& name : {model.prefix, model.alias, firstWord}) {
        EXPECT_EQ(row.line.find(name), std::string::npos)
            << "docs/interface.md names " << model.prefix << " (\"" << name << "\"): " << row.line;
      }
    }
  }
}

// The README's model table's "Parameters (property)" cell of a model,
// "x1 (15), x2…x9 (18…25), x10 (16)", as (name, property) pairs in order;
// empty when the table has no row for it.
std::vector<std::pair<std::string, int>> readmeParameters(const host::ModelSpec& model, std::string& cell) {
  std::ifstream in(std::string(TESTMODELS_SOURCE_DIR) + "/README.md", std::ios::binary);
  const std::string start = "| " + model.title + " | `" + model.prefix + "SizeInit_`";
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with(start)) continue;
    // The third cell.
    std::size_t at = 0;
    for (int bar = 0; bar < 3; ++bar) at = line.find('|', at) + 1;
    cell = line.substr(at, line.find('|', at) - at);
    std::vector<std::pair<std::string, int>> parameters;
    const std::regex one(R"(([a-z]+)(\d+)(?:…[a-z]+(\d+))? \((\d+)(?:…(\d+))?\))");
    for (std::sregex_iterator it(cell.begin(), cell.end(), one), end; it != end; ++it) {
      const int first = std::stoi((*it)[2]), last = (*it)[3].matched ? std::stoi((*it)[3]) : first;
      const int property = std::stoi((*it)[4]);
      const int lastProperty = (*it)[5].matched ? std::stoi((*it)[5]) : property;
      if (lastProperty - property != last - first) {
        ADD_FAILURE() << model.prefix << ": README.md's model table pairs " << it->str()
                      << ", names and properties of different counts";
      }
      for (int k = 0; k <= last - first; ++k) parameters.emplace_back((*it)[1].str() + std::to_string(first + k), property + k);
    }
    return parameters;
  }
  return {};
}

TEST(IdentifierTable, TheReadmesParametersAreTheOnesEachModelLooksUp) {
  // Each model's parameters and their properties, as the README's table
  // says them, against the catalog and the properties a recorder sees the
  // model look up, less those every model of its family looks up for its
  // skeleton (a curve's point count, a surface's grid) and none has for a
  // parameter.
  const std::map<std::string, std::vector<std::string>> lookups = recordedLookups();
  for (const host::ModelSpec& model : host::models()) {
    std::set<std::string> skeleton;
    bool firstOfKind = true;
    for (const host::ModelSpec& other : host::models()) {
      if (other.kind != model.kind) continue;
      std::set<std::string> seen(lookups.at(other.prefix).begin(), lookups.at(other.prefix).end());
      if (firstOfKind) {
        skeleton = seen;
      } else {
        std::erase_if(skeleton, [&](const std::string& item) { return !seen.count(item); });
      }
      firstOfKind = false;
      for (const host::ParameterSpec& parameter : other.parameters) skeleton.erase(propertyItem(parameter.property));
    }
    std::vector<std::pair<std::string, int>> looked;
    for (const std::string& label : lookups.at(model.prefix)) {
      if (!label.starts_with("P") || skeleton.count(label)) continue;
      const auto known = std::find_if(model.parameters.begin(), model.parameters.end(),
                                      [&](const host::ParameterSpec& p) { return propertyItem(p.property) == label; });
      looked.emplace_back(known == model.parameters.end() ? "?" : known->name, std::stoi(label.substr(1)));
    }
    // Each parameter is looked up on both entries or on the evaluation only:
    // the first time counts.
    std::vector<std::pair<std::string, int>> once;
    for (const auto& parameter : looked) {
      if (std::find(once.begin(), once.end(), parameter) == once.end()) once.push_back(parameter);
    }
    std::vector<std::pair<std::string, int>> catalog;
    for (const host::ParameterSpec& parameter : model.parameters) catalog.emplace_back(parameter.name, parameter.property);
    std::string cell;
    const std::vector<std::pair<std::string, int>> readme = readmeParameters(model, cell);
    const auto text = [](const std::vector<std::pair<std::string, int>>& parameters) {
      std::string said;
      for (const auto& [name, property] : parameters) {
        said += (said.empty() ? "" : ", ") + name + " (" + std::to_string(property) + ")";
      }
      return said;
    };
    EXPECT_EQ(text(readme), text(once)) << model.prefix << ": README.md's model table says \"" << cell
                                        << "\"; a recorder sees it look up " << text(once);
    EXPECT_EQ(text(readme), text(catalog)) << model.prefix << ": README.md's model table says \"" << cell
                                           << "\"; " << model.folder << "'s parameter list has " << text(catalog);
  }
}

}  // namespace
