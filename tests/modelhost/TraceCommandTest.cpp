// modelhost trace, for every model of the catalog: its lookups are those a
// LookupRecorder records of the same entry points called on a layout of
// the test's own, in the order the model's expectations give (a curve's
// expected lookups; the surface skeleton's, written again here); each
// identifier is the exported block's integer at the position printed; and
// the writes are the reference formulas' values at the offsets the
// lookups answered, nothing else. The text says what the JSON says.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "description/ModelExpectations.h"
#include "host/ModelCatalog.h"
#include "reference/ReferenceCall.h"
#include "tests/support/CurveLayouts.h"
#include "tests/support/InProcessModelhost.h"
#include "tests/support/ModelPicks.h"
#include "tests/support/ModuleUnderTest.h"
#include "tests/support/RecordedCalls.h"
#include "tests/support/SurfaceLayouts.h"

namespace {

using testing_support::Outcome;
using testing_support::runModelhost;
using testing_support::sameBits;

// What the surface skeleton looks up, in order (docs/interface.md): the
// sizing entry the grid's counts and its point count; the evaluation
// entry the coefficients, the coordinates, the values, then the counts,
// the starts, the ends and the axes.
const std::vector<std::string> kSurfaceSizing{"P10", "P11", "P12"};
const std::vector<std::string> kSurfaceEvaluation{"P1",  "P2",  "P3",  "P4",  "P5",  "P6",
                                                  "I2",  "I3",  "O2",  "P11", "P12", "P28",
                                                  "P31", "P29", "P32", "V1",  "V2"};

// The four lookups by the kind of item, and the first position of each
// kind's identifiers in typeidentif_, as the interface lays them out.
const std::map<char, std::pair<std::string, int>> kByLetter{{'P', {"getpropertyoftype_", 8}},
                                                            {'I', {"getinputaroftype_", 41}},
                                                            {'O', {"getoutputaroftype_", 44}},
                                                            {'V', {"getvariablearoftype_", 47}}};

const std::vector<double> kAbscissae{1, 2.5, 9};
constexpr int kNx = 3, kNy = 2;
constexpr double kXStart = -1, kXEnd = 2, kYStart = 0.5, kYEnd = 1.5;

std::vector<std::string> traceArguments(const host::ModelSpec& model, bool json) {
  std::vector<std::string> arguments{"trace", model.alias};
  if (model.kind == host::ModelKind::curve) {
    arguments.insert(arguments.end(), {"--t", "1,2.5,9"});
  } else {
    arguments.insert(arguments.end(), {"--nx", "3", "--ny", "2", "--x", "-1:2", "--y", "0.5:1.5"});
  }
  if (json) arguments.push_back("--json");
  return arguments;
}

nlohmann::json traceJson(const host::ModelSpec& model) {
  const Outcome run = runModelhost(traceArguments(model, true));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  return nlohmann::json::parse(run.out);
}

std::vector<std::string> labels(const nlohmann::json& call) {
  std::vector<std::string> result;
  for (const auto& lookup : call["lookups"]) {
    result.push_back(lookup["item"].get<std::string>() + (lookup["miss"].get<bool>() ? " (miss)" : ""));
  }
  return result;
}

// What a recorder sees of the same two calls on the test's own layout.
std::pair<std::vector<std::string>, std::vector<std::string>> recorded(const host::ModelSpec& model) {
  return testing_support::recordedLookups(model, kAbscissae, {kNx, kNy, kXStart, kXEnd, kYStart, kYEnd});
}

double number(const nlohmann::json& write) { return std::strtod(write["text"].get<std::string>().c_str(), nullptr); }

// The lookup of an item in a call's trace.
const nlohmann::json* lookupOf(const nlohmann::json& call, const std::string& item) {
  for (const auto& lookup : call["lookups"]) {
    if (lookup["item"] == item) return &lookup;
  }
  return nullptr;
}

double axis(int i, int n, double start, double end) {
  return n > 1 ? i * ((end - start) / (n - 1)) + start : start;
}

class TraceCommand : public testing::TestWithParam<std::string> {
 protected:
  const host::ModelSpec& model() const { return *host::findModel(GetParam()); }
};

TEST_P(TraceCommand, LooksUpWhatTheRecorderRecordsInTheExpectedOrder) {
  const nlohmann::json trace = traceJson(model());
  ASSERT_EQ(trace["calls"].size(), 2u);
  EXPECT_EQ(trace["calls"][0]["entry"], model().prefix + "SizeInit_");
  EXPECT_EQ(trace["calls"][1]["entry"], model().prefix + "Simul_");
  const auto [sizing, evaluation] = recorded(model());
  EXPECT_EQ(labels(trace["calls"][0]), sizing);
  EXPECT_EQ(labels(trace["calls"][1]), evaluation);

  const testing_support::ModelExpectations* expected = testing_support::expectationsFor(model().prefix);
  ASSERT_NE(expected, nullptr);
  if (model().kind == host::ModelKind::curve) {
    EXPECT_EQ(labels(trace["calls"][0]), std::vector<std::string>{});
    EXPECT_EQ(labels(trace["calls"][1]), expected->lookups);
  } else {
    EXPECT_EQ(labels(trace["calls"][0]), kSurfaceSizing);
    EXPECT_EQ(labels(trace["calls"][1]), kSurfaceEvaluation);
  }
  for (const auto& call : trace["calls"]) {
    EXPECT_EQ(call["lookup_count"], call["lookups"].size());
  }
}

TEST_P(TraceCommand, NamesEachIdentifierByItsPositionAndIntegerInTheExportedBlock) {
  const std::int32_t* block = testing_support::module().typeidentif();
  const nlohmann::json trace = traceJson(model());
  ASSERT_EQ(trace["calls"].size(), 2u);
  for (const auto& call : trace["calls"]) {
    for (const auto& lookup : call["lookups"]) {
      const std::string item = lookup["item"];
      const auto& [function, base] = kByLetter.at(item.front());
      const int identifier = std::stoi(item.substr(1));
      EXPECT_EQ(lookup["function"], function) << item;
      EXPECT_EQ(lookup["identifier"], identifier) << item;
      ASSERT_TRUE(lookup["position"].is_number()) << item;
      const int position = lookup["position"];
      EXPECT_EQ(position, base + identifier - 1) << item;
      ASSERT_GE(position, 0);
      ASSERT_LT(position, 60);
      EXPECT_EQ(block[position], identifier) << item;
      const bool integer = item.front() == 'P' && identifier >= 10 && identifier <= 13;
      const std::string array = integer ? "intData" : item.front() == 'P' || item.front() == 'I' ? "realData" : "resultData";
      EXPECT_EQ(lookup["array"], array) << item;
    }
  }
}

TEST_P(TraceCommand, WritesTheReferenceValuesAtTheOffsetsLookedUpAndNothingElse) {
  const nlohmann::json trace = traceJson(model());
  const nlohmann::json& sizing = trace["calls"][0];
  const nlohmann::json& evaluation = trace["calls"][1];
  const std::vector<double> x = host::startValues(model());
  if (model().kind == host::ModelKind::curve) {
    const reference::CurveModel* curve = reference::curveModel(model().prefix);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(sizing["writes"].size(), 0u);
    const nlohmann::json* output = lookupOf(evaluation, "O1");
    ASSERT_NE(output, nullptr);
    const int offset = (*output)["offset"];
    ASSERT_EQ(evaluation["writes"].size(), kAbscissae.size());
    for (std::size_t i = 0; i < kAbscissae.size(); ++i) {
      const nlohmann::json& write = evaluation["writes"][i];
      EXPECT_EQ(write["array"], "resultData");
      EXPECT_EQ(write["offset"], offset + static_cast<int>(i));
      EXPECT_EQ(write["item"], "O1[" + std::to_string(i) + "]");
      EXPECT_TRUE(sameBits(number(write), curve->value(kAbscissae[i], x.data())))
          << write << " against " << curve->value(kAbscissae[i], x.data());
    }
    return;
  }
  const reference::SurfaceFormula formula = reference::surfaceFormula(model().prefix);
  ASSERT_NE(formula, nullptr);
  // The sizing entry writes the point count, nx·ny, where it looked up P10.
  const nlohmann::json* count = lookupOf(sizing, "P10");
  ASSERT_NE(count, nullptr);
  ASSERT_EQ(sizing["writes"].size(), 1u);
  EXPECT_EQ(sizing["writes"][0]["array"], "intData");
  EXPECT_EQ(sizing["writes"][0]["offset"], (*count)["offset"]);
  EXPECT_EQ(sizing["writes"][0]["item"], "P10");
  EXPECT_EQ(number(sizing["writes"][0]), kNx * kNy);

  // Every point's value, x fastest, then the axes.
  std::vector<std::tuple<std::string, int, double>> expected;
  for (int j = 0; j < kNy; ++j) {
    for (int i = 0; i < kNx; ++i) {
      expected.emplace_back("O2", j * kNx + i,
                            formula(axis(i, kNx, kXStart, kXEnd), axis(j, kNy, kYStart, kYEnd), x.data()));
    }
  }
  for (int i = 0; i < kNx; ++i) expected.emplace_back("V1", i, axis(i, kNx, kXStart, kXEnd));
  for (int j = 0; j < kNy; ++j) expected.emplace_back("V2", j, axis(j, kNy, kYStart, kYEnd));
  ASSERT_EQ(evaluation["writes"].size(), expected.size()) << evaluation["writes"];
  for (std::size_t k = 0; k < expected.size(); ++k) {
    const auto& [item, index, value] = expected[k];
    const nlohmann::json& write = evaluation["writes"][k];
    const nlohmann::json* lookup = lookupOf(evaluation, item);
    ASSERT_NE(lookup, nullptr) << item;
    EXPECT_EQ(write["array"], "resultData");
    EXPECT_EQ(write["offset"], (*lookup)["offset"].get<int>() + index) << item << "[" << index << "]";
    EXPECT_EQ(write["item"], item + "[" + std::to_string(index) + "]");
    EXPECT_TRUE(sameBits(number(write), value)) << write << " against " << value;
  }
}

TEST_P(TraceCommand, TheTextSaysWhatTheJsonSays) {
  const nlohmann::json trace = traceJson(model());
  const Outcome run = runModelhost(traceArguments(model(), false));
  ASSERT_EQ(run.status, 0) << run.err;
  // Each call: its entry's name on a line of its own, then a line per
  // lookup and per write, in order.
  std::string expected;
  for (const auto& call : trace["calls"]) {
    expected += call["entry"].get<std::string>() + "\n";
    if (call["lookups"].empty()) expected += "lookups none\n";
    for (const auto& lookup : call["lookups"]) {
      expected += "lookup " + lookup["function"].get<std::string>() + " " + lookup["item"].get<std::string>() +
                  " typeidentif_[" + std::to_string(lookup["position"].get<int>()) +
                  "] = " + std::to_string(lookup["identifier"].get<int>()) + " -> " +
                  std::to_string(lookup["offset"].get<int>()) + " in " + lookup["array"].get<std::string>() + "\n";
    }
    if (call["writes"].empty()) expected += "writes none\n";
    for (const auto& write : call["writes"]) {
      expected += "write " + write["array"].get<std::string>() + "[" + std::to_string(write["offset"].get<int>()) +
                  "] = " + write["text"].get<std::string>() + " " + write["item"].get<std::string>() + "\n";
    }
  }
  // The text with its first line (the model and its setting) and blank
  // lines left out, and runs of spaces taken as one.
  std::istringstream lines(run.out);
  std::string line, shown;
  std::getline(lines, line);
  EXPECT_EQ(line.rfind(model().prefix + " (" + model().alias + "), ", 0), 0u) << line;
  while (std::getline(lines, line)) {
    std::string squeezed;
    for (char c : line) {
      if (c == ' ' && (squeezed.empty() || squeezed.back() == ' ')) continue;
      squeezed += c;
    }
    while (!squeezed.empty() && squeezed.back() == ' ') squeezed.pop_back();
    if (!squeezed.empty()) shown += squeezed + "\n";
  }
  EXPECT_EQ(shown, expected);
}

std::vector<std::string> catalogModels() {
  std::vector<std::string> names;
  for (const host::ModelSpec& model : host::models()) names.push_back(model.prefix);
  return names;
}

INSTANTIATE_TEST_SUITE_P(EveryModel, TraceCommand, testing::ValuesIn(catalogModels()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(TraceCommandOptions, EachKindTakesOnlyItsOwnOptions) {
  const std::string curve = testing_support::aCurve().prefix, surface = testing_support::aSurface().prefix;
  for (const auto& [arguments, message] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"trace", "{curve}", "--nx", "3"}, "modelhost: --nx is not for " + curve + ", a curve (it takes --t or --t-file)\n"},
           {{"trace", "{surface}", "--t", "1"},
            "modelhost: --t is not for " + surface + ", a surface (it takes --nx, --ny, --x and --y)\n"},
           {{"trace", "{surface}", "--nx", "256", "--ny", "257"},
            "modelhost: a 256 x 257 grid has more than the 65536 points of one call, which is what trace shows\n"},
           {{"trace", "{curve}", "--t", "1,x"}, "modelhost: --t: 'x' is not a finite number\n"},
       }) {
    const Outcome run = runModelhost(testing_support::withPicks(arguments));
    EXPECT_EQ(run.status, 2) << arguments[1] << " " << arguments[2];
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, message);
  }
}

TEST(TraceCommandOptions, ACurveWithoutAbscissaeTakesThePublishedOnes) {
  const host::ModelSpec& curve = testing_support::aCurve();
  const Outcome run = runModelhost({"trace", curve.alias, "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json trace = nlohmann::json::parse(run.out);
  ASSERT_FALSE(curve.abscissae.empty()) << curve.prefix << " publishes no abscissae";
  EXPECT_EQ(trace["abscissae"].size(), curve.abscissae.size());
  EXPECT_EQ(trace["calls"][1]["writes"].size(), curve.abscissae.size());
}

}  // namespace
