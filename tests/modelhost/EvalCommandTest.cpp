// modelhost eval in-process: names in any case, parameters and abscissae from the command line, files
// and standard input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <string>

#include "description/ModelExpectations.h"
#include "modelhost/CallOptions.h"
#include "tests/support/InProcessModelhost.h"
#include "tests/support/ModelPicks.h"
#include "tests/support/NumberText.h"
#include "tests/support/ReferenceOutput.h"
#include "tests/support/ScratchFiles.h"

namespace {

using testing_support::aCurve;
using testing_support::numberArgument;
using testing_support::Outcome;
using testing_support::printedNumber;
using testing_support::referenceEvalOutput;
using testing_support::runModelhost;
using testing_support::lines;
using testing_support::writeFile;

std::string upperCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The first curve row of the model expectations that the predicate takes,
// with its model; the test fails when no model's expectations have one.
struct CurveRow {
  const host::ModelSpec* curve = nullptr;
  testing_support::ValueRow row{};
};

CurveRow aCurveRow(const std::string& what, const std::function<bool(const testing_support::ValueRow&)>& wanted) {
  for (const testing_support::ModelExpectations& model : testing_support::modelExpectations()) {
    if (model.catalog.kind != std::string("curve")) continue;
    for (const testing_support::ValueRow& row : model.values) {
      if (wanted(row)) return {host::findModel(model.prefix), row};
    }
  }
  ADD_FAILURE() << "no curve's expectations have a value row " << what;
  return {};
}

// The row's parameters, every one given, and its abscissa, as eval's
// arguments.
std::vector<std::string> evalArguments(const CurveRow& c) {
  std::vector<std::string> arguments{"eval", c.curve->alias};
  for (std::size_t j = 0; j < c.row.parameters.size(); ++j) {
    arguments.insert(arguments.end(),
                     {"--param", c.curve->parameters[j].name + "=" + numberArgument(c.row.parameters[j])});
  }
  arguments.insert(arguments.end(), {"--t", numberArgument(c.row.point.at(0))});
  return arguments;
}

TEST(ModelhostEval, ModelNamesAreCaseInsensitivePrefixOrAlias) {
  const host::ModelSpec& curve = testing_support::aCurveWhoseAliasIsNotItsPrefix();
  const std::string expected = runModelhost({"eval", curve.alias}).out;
  ASSERT_FALSE(expected.empty());
  std::string capitalised = curve.alias;
  capitalised[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(capitalised[0])));
  for (const std::string& name : {curve.prefix, upperCase(curve.prefix), capitalised, upperCase(curve.alias)}) {
    EXPECT_EQ(runModelhost({"eval", name}).out, expected) << name;
  }
}

TEST(ModelhostEval, ParametersAndAbscissaeFromTheCommandLine) {
  // Every parameter moved off its start by an eighth, the first half as
  // "--param NAME=VALUE", the rest as "--param=NAME=VALUE"; abscissae with
  // an exponent and a sign.
  const host::ModelSpec& curve = aCurve();
  std::vector<double> x = host::startValues(curve);
  std::vector<std::string> arguments{"eval", curve.alias};
  for (std::size_t j = 0; j < x.size(); ++j) {
    x[j] += 0.125;
    const std::string assignment = curve.parameters[j].name + "=" + numberArgument(x[j]);
    if (2 * j < x.size()) {
      arguments.insert(arguments.end(), {"--param", assignment});
    } else {
      arguments.push_back("--param=" + assignment);
    }
  }
  arguments.insert(arguments.end(), {"--t", "0,1e9,-3"});
  const Outcome run = runModelhost(arguments);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, referenceEvalOutput(curve, x, {0, 1e9, -3}));
  EXPECT_NE(run.out, referenceEvalOutput(curve, host::startValues(curve), {0, 1e9, -3}));
}

TEST(ModelhostEval, AbscissaeFromAFileWithCommentsAndCrLf) {
  const host::ModelSpec& curve = aCurve();
  const std::string path = writeFile("eval-abscissae.txt", "# t values\r\nt\r\n0\r\n\r\n10\r\n");
  const Outcome run = runModelhost({"eval", curve.alias, "--t-file", path});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, referenceEvalOutput(curve, host::startValues(curve), {0, 10}));
}

TEST(ModelhostEval, AbscissaeBeyondOneCallsBlockAreEachEvaluatedInTheirPlace) {
  // Two whole blocks and a few more, each abscissa its own value: every
  // row is the reference's at its own abscissa, in order.
  const host::ModelSpec& curve = aCurve();
  std::vector<double> t;
  std::string text = "t\n";
  for (std::int32_t i = 0; i < 2 * modelhost::kBlockPoints + 3; ++i) {
    t.push_back(0.25 + i / 4096.0);
    text += numberArgument(t.back()) + "\n";
  }
  const std::string path = writeFile("eval-blocks.txt", text);
  const Outcome run = runModelhost({"eval", curve.alias, "--t-file", path});
  ASSERT_EQ(run.status, 0) << run.err;
  // Row by row, so that a failure names the first wrong row.
  const auto printed = lines(run.out);
  const auto expected = lines(referenceEvalOutput(curve, host::startValues(curve), t));
  ASSERT_EQ(printed.size(), expected.size());
  const auto wrong = std::mismatch(printed.begin(), printed.end(), expected.begin());
  EXPECT_TRUE(wrong.first == printed.end()) << "row " << (wrong.first - printed.begin()) << ": " << *wrong.first
                                            << " instead of " << *wrong.second;
}

TEST(ModelhostEval, AFileWithAByteOrderMarkANonAsciiNameOrOnStandardInput) {
  // The same abscissae three ways: behind a UTF-8 byte-order mark (as
  // spreadsheets write it), from a file whose name is not ASCII, and from
  // standard input named "-".
  const std::string curve = aCurve().alias;
  const std::string expected = runModelhost({"eval", curve, "--t", "0,10"}).out;
  ASSERT_EQ(lines(expected).size(), 3u);
  const std::string marked = writeFile("eval-bom.txt", "\xEF\xBB\xBFt\r\n0\r\n10\r\n");
  const std::string named = writeFile("eval-\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80.txt", "0\n10\n");
  for (const std::string& path : {marked, named}) {
    const Outcome run = runModelhost({"eval", curve, "--t-file", path});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, expected) << path;
  }
  const Outcome piped = runModelhost({"eval", curve, "--t-file", "-"}, "\xEF\xBB\xBFt\n0\n10\n");
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out, expected);
  // A mark anywhere else is no number, and standard input is named as such.
  const Outcome late = runModelhost({"eval", curve, "--t-file", "-"}, "0\n\xEF\xBB\xBF" "10\n");
  EXPECT_EQ(late.status, 2);
  EXPECT_NE(late.err.find("standard input line 2"), std::string::npos) << late.err;
}

TEST(ModelhostEval, ParameterNamesIgnoreCaseLikeModelNames) {
  // The model by its prefix in capitals, every parameter moved off its
  // start, every other one named in capitals.
  const host::ModelSpec& curve = aCurve();
  std::vector<double> x = host::startValues(curve);
  std::vector<std::string> arguments{"eval", upperCase(curve.prefix)};
  for (std::size_t j = 0; j < x.size(); ++j) {
    x[j] += 0.125;
    const std::string& name = curve.parameters[j].name;
    arguments.insert(arguments.end(), {"--param", (j % 2 == 0 ? upperCase(name) : name) + "=" + numberArgument(x[j])});
  }
  arguments.insert(arguments.end(), {"--t", "0,1"});
  const Outcome run = runModelhost(arguments);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, referenceEvalOutput(curve, x, {0, 1}));
}

TEST(ModelhostEval, BlanksAroundAbscissaeAreIgnoredAsInDataFiles) {
  const std::string curve = aCurve().alias;
  const std::string expected = runModelhost({"eval", curve, "--t", "0,10"}).out;
  ASSERT_EQ(lines(expected).size(), 3u);
  const Outcome list = runModelhost({"eval", curve, "--t", " 0 ,\t10 "});
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(list.out, expected);
  const std::string path = writeFile("eval-blanks.txt", " t \n  0\t\n\t10  \r\n");
  const Outcome file = runModelhost({"eval", curve, "--t-file", path});
  EXPECT_EQ(file.status, 0) << file.err;
  EXPECT_EQ(file.out, expected);
}

TEST(ModelhostEval, NaNIsPrintedWithoutASign) {
  // A point where a curve's expectations give NaN (such as 0·∞): the
  // processor's NaN has its sign bit set, which means nothing.
  const CurveRow c = aCurveRow("NaN at a finite point", [](const testing_support::ValueRow& row) {
    return std::isnan(row.expected) && std::isfinite(row.point.at(0));
  });
  ASSERT_NE(c.curve, nullptr);
  const Outcome run = runModelhost(evalArguments(c));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "t,y\n" + printedNumber(c.row.point[0]) + ",nan\n") << c.curve->prefix << " " << c.row.name;
}

TEST(ModelhostEval, SubnormalNumbersAreNumbers) {
  // Below the smallest normal double but above half the smallest
  // subnormal: a double holds them (the smallest subnormal is 2^-1074).
  // A curve's row with a subnormal parameter, abscissa and value.
  const auto subnormal = [](double v) { return std::fpclassify(v) == FP_SUBNORMAL; };
  const CurveRow c = aCurveRow("with a subnormal parameter, abscissa and value", [&](const testing_support::ValueRow& row) {
    return std::any_of(row.parameters.begin(), row.parameters.end(), subnormal) && subnormal(row.point.at(0)) &&
           subnormal(row.expected);
  });
  ASSERT_NE(c.curve, nullptr);
  const Outcome run = runModelhost(evalArguments(c));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "t,y\n" + printedNumber(c.row.point[0]) + "," + printedNumber(c.row.expected) + "\n")
      << c.curve->prefix << " " << c.row.name;
}

}  // namespace
