// modelhost fit's weights, fixed parameters and bounds, in-process, against
// independent references: the high-precision weighted fits of
// scripts/exact-minima.py, the exact minimisers, the same fit with a
// parameter fixed against it bounded there, and the published minimum
// reached from starts that run off without bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "input/CurveData.h"
#include "description/ModelExpectations.h"
#include "host/ModelCatalog.h"
#include "tests/support/Digits.h"
#include "tests/support/InProcessModelhost.h"
#include "tests/support/ModelPicks.h"
#include "tests/support/ReferenceOutput.h"
#include "tests/support/ScratchFiles.h"

namespace {

using testing_support::ModelExpectations;
using testing_support::Outcome;
using testing_support::runModelhost;

using testing_support::lre;

// Seventeen significant digits are enough for a double to survive the trip through text and back
// unchanged, so a value written to a CSV or passed as an option reaches the fit as the same
// double. The longest result, sign and exponent included, is 24 characters and fits the buffer.
std::string exactText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// Runs "fit" in process with --json appended and parses what it prints. The checks are EXPECT,
// since ASSERT cannot be used in a function that returns a value; after a mismatch the caller
// still gets a report. Empty output gives a null json, and output that is not JSON makes parse
// throw, which gtest reports as a failure of the test.
nlohmann::json fitReport(const std::vector<std::string>& arguments, int status = 0) {
  std::vector<std::string> all{"fit"};
  all.insert(all.end(), arguments.begin(), arguments.end());
  all.push_back("--json");
  const Outcome run = runModelhost(all);
  EXPECT_EQ(run.status, status) << run.err << run.out.substr(0, 2000);
  EXPECT_EQ(run.err, "");
  return run.out.empty() ? nlohmann::json() : nlohmann::json::parse(run.out);
}

// Collects pointers, not copies. The parameterised tests keep them until they run, so the
// collection that modelExpectations() refers to must stay alive and unmoved until then.
template <class Predicate>
std::vector<const ModelExpectations*> modelsWhere(Predicate predicate) {
  std::vector<const ModelExpectations*> models;
  for (const ModelExpectations& model : testing_support::modelExpectations()) {
    if (predicate(model)) models.push_back(&model);
  }
  return models;
}

// gtest wants names of letters, digits and underscores that are unique within a suite, so two
// models picked for the same suite must not share a prefix.
std::string prefixOf(const testing::TestParamInfo<const ModelExpectations*>& info) { return info.param->prefix; }

// The parameters' names in the model's order, from the catalog.
std::vector<std::string> parameterNames(const ModelExpectations& model) {
  // Index j here is the same parameter as index j of the expected values, which is how the tests
  // pair names with numbers.
  std::vector<std::string> names;
  for (const host::ParameterSpec& parameter : host::findModel(model.prefix)->parameters) {
    names.push_back(parameter.name);
  }
  return names;
}

// ---- Weights: the model's data with a sigma column.

class WeightedFit : public testing::TestWithParam<const ModelExpectations*> {};

// Writes the model's data with the reference sigmas to one CSV and fits it twice, without and with
// --absolute-sigma. Parameters and chi-square must agree with the same reference both times; only
// the expected standard errors change with the flag.
TEST_P(WeightedFit, AgreesWithTheHighPrecisionWeightedFit) {
  const ModelExpectations& model = *GetParam();
  const testing_support::WeightedFit& want = *model.weightedFit;
  const std::vector<std::string> names = parameterNames(model);
  const input::CurveData data = input::builtinCurveData(model.catalog.dataFile);
  // The loop below indexes sigma by the data's row, so the lengths have to match before it starts.
  ASSERT_EQ(want.sigma.size(), data.t.size());
  std::string csv = "t,y,sigma\n";
  for (std::size_t i = 0; i < data.t.size(); ++i) {
    csv += exactText(data.t[i]) + "," + exactText(data.y[i]) + "," + exactText(want.sigma[i]) + "\n";
  }
  const std::string path = testing_support::writeFile("weighted-" + model.prefix + ".csv", csv);
  for (const bool absolute : {false, true}) {
    SCOPED_TRACE(absolute ? "--absolute-sigma" : "scaled");
    std::vector<std::string> arguments{model.prefix, "--data", path};
    if (absolute) arguments.push_back("--absolute-sigma");
    const nlohmann::json report = fitReport(arguments);
    // A fatal failure here leaves the whole test, so if the scaled run finds no minimum the
    // absolute one is not tried.
    ASSERT_EQ(report["verdict"], "minimum") << report["message"];
    EXPECT_GE(lre(report["chi_square"].get<double>(), want.chiSquare), 9);
    const auto& errors = absolute ? want.absoluteStandardErrors : want.standardErrors;
    for (std::size_t j = 0; j < want.parameters.size(); ++j) {
      EXPECT_GE(lre(report["parameters"][names[j]].get<double>(), want.parameters[j]), 9) << names[j];
      // Standard errors are held to a slightly looser threshold than the parameters, 8 against 9.
      EXPECT_GE(lre(report["standard_errors"][names[j]].get<double>(), errors[j]), 8) << names[j];
    }
    EXPECT_EQ(report["absolute_sigma"], absolute);
  }
}

INSTANTIATE_TEST_SUITE_P(Models, WeightedFit,
                         testing::ValuesIn(modelsWhere([](const ModelExpectations& m) {
                           // The has_value() test is what allows WeightedFit to dereference
                           // weightedFit unchecked. Wrapping "curve" in a std::string makes the
                           // comparison one of contents even where kind is a C string.
                           return m.weightedFit.has_value() && m.catalog.kind == std::string("curve");
                         })),
                         prefixOf);

// ---- Fixed parameters and bounds, for each curve with an exact minimum,
// as its expectations choose them.

std::vector<const ModelExpectations*> exactCurves() {
  // Filters on exactMinimum, which exact() dereferences, but not on optionScenarios: a curve
  // lacking those fails in SetUp instead of silently dropping out of the suite.
  return modelsWhere([](const ModelExpectations& m) {
    return m.exactMinimum.has_value() && m.catalog.kind == std::string("curve");
  });
}

// The report keys its parameters by name; this puts them back in the order of names, so they can
// be compared with exact() index by index.
std::vector<double> fittedParameters(const nlohmann::json& report, const std::vector<std::string>& names) {
  std::vector<double> fitted;
  for (const std::string& n : names) fitted.push_back(report["parameters"][n].get<double>());
  return fitted;
}

class FixedAndBounded : public testing::TestWithParam<const ModelExpectations*> {
 protected:
  // A fatal failure in SetUp makes gtest skip the test body. The bodies can therefore dereference
  // optionScenarios and index names_ through held() with no check of their own; names_ has to be
  // filled before its size is tested.
  void SetUp() override {
    ASSERT_TRUE(model().optionScenarios.has_value()) << model().prefix << ": no optionScenarios";
    names_ = parameterNames(model());
    ASSERT_LT(scenarios().parameter, names_.size());
  }
  const ModelExpectations& model() const { return *GetParam(); }
  const testing_support::OptionScenarios& scenarios() const { return *model().optionScenarios; }
  const std::vector<long double>& exact() const { return model().exactMinimum->parameters; }
  const std::string& held() const { return names_[scenarios().parameter]; }
  // Rounded to double because it goes to the command line through exactText; the comparisons of
  // fitted values use the long double in exact().
  double optimum() const { return static_cast<double>(exact()[scenarios().parameter]); }

  std::vector<std::string> names_;
};

// With one parameter held at its optimum, the minimiser over the others is unchanged, so they must
// still come out at their exact values.
TEST_P(FixedAndBounded, FixedAtItsOptimumLeavesTheOthersAtTheMinimiser) {
  const std::size_t k = scenarios().parameter;
  const nlohmann::json report = fitReport({model().prefix, "--fix", held() + "=" + exactText(optimum())});
  ASSERT_EQ(report["verdict"], "minimum") << report["message"];
  std::vector<double> fitted = fittedParameters(report, names_);
  // Applied to the whole vector before the comparison by index, so the function a model supplies
  // must return its values in the order of exact().
  if (model().accuracy && model().accuracy->canonical) fitted = model().accuracy->canonical(fitted);
  for (std::size_t j = 0; j < exact().size(); ++j) {
    if (j != k) {
      EXPECT_GE(lre(fitted[j], exact()[j]), scenarios().fixedDigits) << names_[j] << " = " << fitted[j];
    }
  }
  // Some parameter that was left free: the first, or the second when the first is the one held.
  // With k = 2 it is 0, with k = 0 it is 1. The curve needs at least two parameters.
  const std::size_t other = k == 0 ? 1 : 0;
  EXPECT_EQ(report["fixed"], nlohmann::json::array({held()}));
  // A fixed parameter keeps its place in the report, with null in place of an error or a
  // correlation, so the matrix is still indexed by the model's order.
  EXPECT_TRUE(report["standard_errors"][held()].is_null());
  EXPECT_TRUE(report["standard_errors"][names_[other]].is_number());
  EXPECT_TRUE(report["correlation"][k][other].is_null());
  // One parameter fewer to estimate: one more degree of freedom.
  EXPECT_EQ(report["degrees_of_freedom"], model().catalog.abscissae - exact().size() + 1);
}

TEST_P(FixedAndBounded, ABoundTheMinimiserCrossesActsAsFixingThere) {
  // Kept on the near side of a bound the minimiser lies beyond, the
  // parameter ends on the bound, where the others take the values of the
  // fit with it fixed there.
  const double bound = optimum() * scenarios().boundAt;
  // Decided by comparing values, not by whether boundAt is under 1, so the sign of the optimum is
  // allowed for. With boundAt 0.9, an optimum of 2 gives 1.8 and an upper bound, while an optimum
  // of -2 gives -1.8, which lies above it, and a lower bound.
  const bool upper = bound < optimum();
  const std::string at = held() + "=" + exactText(bound);
  const nlohmann::json fixed = fitReport({model().prefix, "--fix", at});
  // The start is given explicitly because a start outside its bounds is refused. For an optimum of
  // 2 and an upper bound of 1.8, startAt may be 0.8, starting at 1.6, but not 0.95.
  const nlohmann::json bounded = fitReport({model().prefix, upper ? "--upper" : "--lower", at, "--param",
                                            held() + "=" + exactText(optimum() * scenarios().startAt)});
  ASSERT_EQ(fixed["verdict"], "minimum") << fixed["message"];
  ASSERT_EQ(bounded["verdict"], "minimum") << bounded["message"];
  // The extra parentheses keep the preprocessor from splitting the macro's argument at the comma
  // inside the braces.
  EXPECT_EQ(bounded["at_bound"], (nlohmann::json{{held(), upper ? "upper" : "lower"}}));
  // Exact equality is intended: the parameter must stop on the bound itself, not just near it, and
  // the bound lost nothing on its way through text.
  EXPECT_EQ(bounded["parameters"][held()].get<double>(), bound);
  for (const std::string& n : names_) {
    if (n == held()) continue;
    EXPECT_GE(lre(bounded["parameters"][n].get<double>(), fixed["parameters"][n].get<double>()),
              scenarios().boundedDigits)
        << n << " = " << bounded["parameters"][n].get<double>();
  }
  EXPECT_NEAR(bounded["sum_of_squares"].get<double>(), fixed["sum_of_squares"].get<double>(),
              1e-9 * fixed["sum_of_squares"].get<double>());
}

TEST_P(FixedAndBounded, ABoundTheMinimiserDoesNotReachChangesNothing) {
  // A lower bound below the optimum, or an upper one above it.
  const double bound = scenarios().looseBound;
  // looseBound is a value in itself, not a factor of the optimum like boundAt. With an optimum of
  // 2, a looseBound of 0 is passed as --lower and one of 5 as --upper.
  const nlohmann::json bounded =
      fitReport({model().prefix, bound < optimum() ? "--lower" : "--upper", held() + "=" + exactText(bound)});
  ASSERT_EQ(bounded["verdict"], "minimum") << bounded["message"];
  // With no bound active the report still has at_bound, as an empty object.
  EXPECT_EQ(bounded["at_bound"], nlohmann::json::object());
  std::vector<double> fitted = fittedParameters(bounded, names_);
  if (model().accuracy && model().accuracy->canonical) fitted = model().accuracy->canonical(fitted);
  // The bounded parameter is compared too, since here it is free to reach its optimum.
  for (std::size_t j = 0; j < fitted.size(); ++j) {
    EXPECT_GE(lre(fitted[j], exact()[j]), scenarios().looseDigits) << names_[j] << " = " << fitted[j];
  }
}

INSTANTIATE_TEST_SUITE_P(Curves, FixedAndBounded, testing::ValuesIn(exactCurves()), prefixOf);

// ---- Starts that run off unbounded and reach the minimum with bounds.

struct BoundedCase {
  const ModelExpectations* model;
  testing_support::BoundedStart start;
};

// gtest finds this by argument-dependent lookup when it prints a parameter; without it the struct
// would be shown as raw bytes.
void PrintTo(const BoundedCase& c, std::ostream* os) { *os << c.model->prefix; }

// Makes one case per start, so a model with several starts appears several times and one with none
// does not appear.
std::vector<BoundedCase> boundedCases() {
  std::vector<BoundedCase> cases;
  for (const ModelExpectations& model : testing_support::modelExpectations()) {
    for (const testing_support::BoundedStart& start : model.boundedStarts) cases.push_back({&model, start});
  }
  return cases;
}

class BoundedStart : public testing::TestWithParam<BoundedCase> {};

TEST_P(BoundedStart, ReachesThePublishedMinimum) {
  std::vector<std::string> arguments{GetParam().model->prefix};
  arguments.insert(arguments.end(), GetParam().start.arguments.begin(), GetParam().start.arguments.end());
  const nlohmann::json report = fitReport(arguments);
  EXPECT_EQ(report["verdict"], "minimum") << report["message"];
  const double sum = report["sum_of_squares"].get<double>();
  // The tolerance is relative: for a published sum of 0.002 the fit may differ by less than 2e-8.
  // The comparison is strict, so a published sum of zero could not pass.
  EXPECT_LT(std::fabs(sum - GetParam().start.sumOfSquares), 1e-5 * GetParam().start.sumOfSquares) << sum;
}

INSTANTIATE_TEST_SUITE_P(Starts, BoundedStart, testing::ValuesIn(boundedCases()),
                         [](const testing::TestParamInfo<BoundedCase>& info) {
                           // The index tells apart the starts of one model, whose prefix alone
                           // would repeat.
                           return info.param.model->prefix + std::to_string(info.index);
                         });

// ---- What the options refuse: one line, exit status 2.

// The curve the rows fit: with its data built in, a row need not give any.
const host::ModelSpec& fittedCurve() { return testing_support::aCurveWithData(); }

struct BadOption {
  // Serves as the test's name and as part of the data file's name, so it must be unique and made
  // of letters, digits and underscores.
  const char* name;
  std::vector<std::string> arguments;  // after "fit" and the curve
  std::string data;                    // --data file content, if any
  // Text that must occur somewhere in the one line on stderr.
  std::string mentions;
};

void PrintTo(const BadOption& b, std::ostream* os) { *os << b.name; }

class FitOptionsBadInput : public testing::TestWithParam<BadOption> {};

// Calls runModelhost directly, as fitReport would add --json and expect a quiet stderr. A refusal
// must leave stdout empty, so no partial report comes before the error.
TEST_P(FitOptionsBadInput, OneLineStatusTwo) {
  std::vector<std::string> arguments{"fit", fittedCurve().alias};
  arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
  if (!GetParam().data.empty()) {
    arguments.push_back("--data");
    arguments.push_back(testing_support::writeFile(std::string("options-") + GetParam().name + ".csv", GetParam().data));
  }
  const Outcome run = runModelhost(arguments);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(testing_support::lines(run.err).size(), 1u) << run.err;
  EXPECT_NE(run.err.find(GetParam().mentions), std::string::npos) << run.err;
}

const std::string kWeighted = "t,y,sigma\n0,1,0.1\n10,0.9,0.1\n20,0.8,0.1\n30,0.7,0.1\n40,0.6,0.1\n50,0.5,0.1\n";

// A parameter another curve has and the fitted one lacks.
std::string foreignParameter() { return testing_support::anotherCurvesParameter(fittedCurve()); }

// --fix for every parameter of the fitted curve.
std::vector<std::string> fixingEveryParameter() {
  std::vector<std::string> arguments;
  for (const host::ParameterSpec& parameter : fittedCurve().parameters) {
    arguments.insert(arguments.end(), {"--fix", parameter.name + "=1"});
  }
  return arguments;
}

// A bound on parameter j that its start lies beyond by offset: --lower
// above the start, --upper below it.
std::vector<std::string> boundPastTheStart(const char* option, std::size_t j, double offset) {
  // The offset's sign must suit the option: for a start of 2, --lower with 0.1 gives 2.1 and
  // --upper with -0.5 gives 1.5, both excluding the start.
  const host::ParameterSpec& parameter = fittedCurve().parameters.at(j);
  return {option, parameter.name + "=" + exactText(parameter.start + offset)};
}

// Weighted points, two fewer than the fitted curve's parameters: one fewer
// than it has free with x1 fixed.
std::string tooFewForTheFreeParameters() {
  std::string csv = "t,y,sigma\n";
  // Adding 2 to k, instead of subtracting it from the unsigned size, avoids wrapping round. For
  // four parameters it writes two points, at t = 0 and 10, against three left free.
  for (std::size_t k = 0; k + 2 < fittedCurve().parameters.size(); ++k) csv += std::to_string(10 * k) + ",1,1\n";
  return csv;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FitOptionsBadInput,
    testing::Values(
        BadOption{"FixUnknownParameter", {"--fix", foreignParameter() + "=1"}, "", foreignParameter()},
        BadOption{"FixTwice", {"--fix", "x1=1", "--fix", "X1=2"}, "", "more than once"},
        BadOption{"FixNotANumber", {"--fix", "x1=one"}, "", "one"},
        BadOption{"FixEveryParameter", fixingEveryParameter(), "", "every parameter"},
        BadOption{"FixAndStartTheSame", {"--fix", "x1=1", "--param", "x1=2"}, "", "both --param and --fix"},
        BadOption{"BoundOnAFixedParameter", {"--fix", "x1=1", "--lower", "x1=0"}, "", "fixed"},
        BadOption{"UpperBoundOnAFixedParameter", {"--fix", "x1=1", "--upper", "x1=2"}, "", "fixed"},
        BadOption{"BudgetZero", {"--budget", "0"}, "", "'0' is not a whole number from 1 to"},
        BadOption{"LowerAboveUpper", {"--lower", "x2=3", "--upper", "x2=2"}, "", "above --upper"},
        BadOption{"StartBelowItsLowerBound", boundPastTheStart("--lower", 0, 0.1), "", "outside its bounds"},
        BadOption{"StartAboveItsUpperBound", boundPastTheStart("--upper", 1, -0.5), "", "outside its bounds"},
        BadOption{"BoundNotAssigned", {"--lower", "x1"}, "", "NAME=VALUE"},
        BadOption{"SigmaZero", {}, "t,y,sigma\n0,1,0.1\n10,0.9,0\n", "line 3"},
        BadOption{"SigmaNegative", {}, "t,y,sigma\n0,1,-0.1\n", "line 2"},
        BadOption{"SigmaInfinite", {}, "t,y,sigma\n0,1,0.1\n10,0.9,inf\n", "line 3"},
        BadOption{"SigmaMissing", {}, "t,y,sigma\n0,1,0.1\n10,0.9\n", "line 3"},
        BadOption{"UnknownThirdColumn", {}, "t,y,weight\n0,1,0.1\n", "t,y,sigma"},
        BadOption{"AbsoluteSigmaWithoutSigma", {"--absolute-sigma"}, "", "sigma column"},
        BadOption{"FewerPointsThanFreeParameters", {"--fix", "x1=0.4"}, tooFewForTheFreeParameters(),
                  "free parameters"}),
    [](const testing::TestParamInfo<BadOption>& info) { return std::string(info.param.name); });

TEST(FitOptions, AsManyPointsAsFreeParametersAreEnough) {
  // As many points as the parameters left free by fixing x1: fitted
  // through every point, with nothing left to estimate the scatter from.
  // The points are the curve's at its exact minimiser, x1 fixed there, at
  // its first published abscissae; the fit starts from the standard start.
  const host::ModelSpec& curve = fittedCurve();
  const testing_support::ModelExpectations& model = testing_support::expectationsOf(curve);
  ASSERT_TRUE(model.exactMinimum.has_value()) << curve.prefix;
  std::vector<double> minimiser;
  for (long double value : model.exactMinimum->parameters) minimiser.push_back(static_cast<double>(value));
  std::string csv = "t,y\n";
  // Stops one short of the parameter count: a curve with three parameters gets two points, for the
  // two left free.
  for (std::size_t i = 0; i + 1 < curve.parameters.size(); ++i) {
    const double t = curve.abscissae.at(i);
    csv += exactText(t) + "," + exactText(testing_support::referenceValue(curve, minimiser, t)) + "\n";
  }
  // The value fixed is the same double that generated the points, so the curve can pass through
  // them.
  const nlohmann::json report =
      fitReport({curve.alias, "--fix", curve.parameters[0].name + "=" + exactText(minimiser[0]), "--data",
                 testing_support::writeFile("as-many-points-as-free-parameters.csv", csv)});
  EXPECT_EQ(report["degrees_of_freedom"], 0);
  // There is no scatter to divide by zero degrees of freedom, so the report must hold null, not a
  // number.
  EXPECT_TRUE(report["residual_standard_deviation"].is_null());
}

}  // namespace
