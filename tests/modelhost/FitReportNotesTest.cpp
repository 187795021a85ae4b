// What the report says beside its numbers: a parameter that ends on a bound
// is named with the bound's value (not its start), for every curve with an
// exact minimum, at the bound its expectations choose; a correlation near
// ±1 is printed with the digits that tell it from ±1, one near 0 as 0.0000;
// the JSON names the data's source.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <regex>
#include <string>

#include <nlohmann/json.hpp>

#include "description/ModelExpectations.h"
#include "host/ModelCatalog.h"
#include "tests/support/Digits.h"
#include "tests/support/InProcessModelhost.h"
#include "tests/support/ModelPicks.h"

namespace {

using testing_support::ModelExpectations;

// 17 significant digits bring any double back unchanged, so the program reads the very bound
// computed in the test. The longest such text, with sign, point and exponent, is 24 characters and
// fits the buffer.
std::string exactText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// The pointers are kept as test parameters long after this returns, so modelExpectations() has to
// hand out a container that lives as long as the tests.
std::vector<const ModelExpectations*> boundedCurves() {
  std::vector<const ModelExpectations*> models;
  for (const ModelExpectations& model : testing_support::modelExpectations()) {
    if (model.optionScenarios && model.exactMinimum) models.push_back(&model);
  }
  return models;
}

class BoundNote : public testing::TestWithParam<const ModelExpectations*> {};

TEST_P(BoundNote, NamesTheBoundsValue) {
  const ModelExpectations& model = *GetParam();
  const testing_support::OptionScenarios& scenarios = *model.optionScenarios;
  const std::string name = host::findModel(model.prefix)->parameters[scenarios.parameter].name;
  const double optimum = static_cast<double>(model.exactMinimum->parameters[scenarios.parameter]);
  // Bound and start are given as factors of the optimum. An optimum of 2 with a factor of 0.9 puts
  // the bound at 1.8.
  const double bound = optimum * scenarios.boundAt, start = optimum * scenarios.startAt;
  // The bound has to shut the optimum out, so its side follows from comparing the two and not from
  // the factor: 1.8 is an upper bound for an optimum of 2, but for -2 the same factor gives -1.8,
  // which is a lower one.
  const bool upper = bound < optimum;
  const testing_support::Outcome run = testing_support::runModelhost(
      {"fit", model.prefix, upper ? "--upper" : "--lower", name + "=" + exactText(bound), "--param",
       name + "=" + exactText(start)});
  ASSERT_EQ(run.status, 0) << run.err;
  // The match points into run.out, so run has to stay alive as long as note is read.
  std::smatch note;
  // The first group is the side, the second all text up to the semicolon. The name goes into the
  // pattern as it is, so it must not contain characters that mean something in a regular
  // expression.
  const std::regex pattern("note +" + name + " is on its (lower|upper) bound ([^;]+);");
  ASSERT_TRUE(std::regex_search(run.out, note, pattern)) << run.out;
  EXPECT_EQ(note[1].str(), upper ? "upper" : "lower");
  // An exact comparison: the note has to print enough digits to give the bound back, and printing
  // the start instead fails.
  EXPECT_EQ(std::stod(note[2].str()), bound) << note[2].str() << " for the bound " << exactText(bound)
                                              << " (the start was " << exactText(start) << ")";
}

TEST_P(BoundNote, TheOthersErrorsHeldAtTheBoundAreThoseOfTheFitFixedThere) {
  // The second set of standard errors, with the parameter held at its
  // bound, against the fit that fixes it there: the same point, the same
  // degrees of freedom.
  const ModelExpectations& model = *GetParam();
  const testing_support::OptionScenarios& scenarios = *model.optionScenarios;
  const host::ModelSpec& spec = *host::findModel(model.prefix);
  const std::string name = spec.parameters[scenarios.parameter].name;
  const double optimum = static_cast<double>(model.exactMinimum->parameters[scenarios.parameter]);
  const double bound = optimum * scenarios.boundAt;
  const testing_support::Outcome bounded = testing_support::runModelhost(
      {"fit", model.prefix, bound < optimum ? "--upper" : "--lower", name + "=" + exactText(bound), "--param",
       name + "=" + exactText(optimum * scenarios.startAt), "--json"});
  // --fix takes the parameter out of the fit at the same value, which makes this run's ordinary
  // standard errors the expected ones.
  const testing_support::Outcome fixed =
      testing_support::runModelhost({"fit", model.prefix, "--fix", name + "=" + exactText(bound), "--json"});
  ASSERT_EQ(bounded.status, 0) << bounded.err;
  ASSERT_EQ(fixed.status, 0) << fixed.err;
  const nlohmann::json b = nlohmann::json::parse(bounded.out), f = nlohmann::json::parse(fixed.out);
  const nlohmann::json& conditional = b["conditional_standard_errors"];
  ASSERT_TRUE(conditional.is_object()) << conditional;
  EXPECT_EQ(conditional["degrees_of_freedom"], f["degrees_of_freedom"]);
  // The parameter held at the bound has no error of its own in this set, and the report has to say
  // so with null, not with 0.
  EXPECT_TRUE(conditional["standard_errors"][name].is_null());
  for (const host::ParameterSpec& parameter : spec.parameters) {
    if (parameter.name == name) continue;
    const double held = conditional["standard_errors"][parameter.name].get<double>();
    const double want = f["standard_errors"][parameter.name].get<double>();
    // Both numbers are results of separate fits, each with its own small error, so one digit fewer
    // is asked than boundedDigits.
    EXPECT_GE(testing_support::lre(held, want), scenarios.boundedDigits - 1) << parameter.name << ": " << held
                                                                             << " against " << want;
  }
  // And none where nothing ends on a bound.
  EXPECT_TRUE(f["conditional_standard_errors"].is_null());
}

INSTANTIATE_TEST_SUITE_P(Curves, BoundNote, testing::ValuesIn(boundedCurves()),
                         [](const testing::TestParamInfo<const ModelExpectations*>& info) { return info.param->prefix; });

// The correlations near ±1 of the exact minimisers' (|ρ| > 0.999), each
// cell of the text's table read back: not ±1, and the exact value to the
// digits shown.
TEST(FitReport, CorrelationsNearOneAreToldFromOne) {
  // Counts the cells really compared, so that the test cannot pass because no model met the
  // conditions.
  int checked = 0;
  for (const ModelExpectations& model : testing_support::modelExpectations()) {
    if (!model.exactUncertainty || !model.published || model.catalog.kind != std::string("curve")) continue;
    const auto& rho = model.exactUncertainty->correlation;
    const testing_support::Outcome run = testing_support::runModelhost({"fit", model.prefix});
    ASSERT_EQ(run.status, 0) << run.err;
    const host::ModelSpec& spec = *host::findModel(model.prefix);
    for (std::size_t a = 0; a < rho.size(); ++a) {
      // The row of parameter a in the correlation table.
      const std::regex row("\\n" + spec.parameters[a].name + " +(1|-?[0-9.]+)((?: +[-0-9.]+)*) *\\n");
      const std::size_t table = run.out.find("\ncorrelation");
      ASSERT_NE(table, std::string::npos) << run.out;
      std::smatch match;
      // Searching from the table's heading on keeps earlier lines that begin with the same name
      // from matching. The text needs a variable of its own because the match refers to it.
      const std::string rest = run.out.substr(table);
      ASSERT_TRUE(std::regex_search(rest, match, row)) << rest;
      std::istringstream cells(match[1].str() + match[2].str());
      for (std::size_t b = 0; b < rho.size(); ++b) {
        std::string cell;
        // The cell is read before the test that skips it, so that the stream stays in step with b.
        ASSERT_TRUE(cells >> cell) << match[0];
        const double exact = static_cast<double>(rho[a][b]);
        if (a == b || std::fabs(exact) <= 0.999) continue;
        ++checked;
        // The tolerance follows the digits shown: "-0.99987" has 8 characters with the point at
        // index 2, which makes 5 decimals and a tolerance of 1e-5.
        const std::size_t decimals = cell.size() - cell.find('.') - 1;
        EXPECT_NE(std::fabs(std::stod(cell)), 1.0) << model.prefix << " " << a << "," << b << ": " << cell;
        EXPECT_NEAR(std::stod(cell), exact, std::pow(10.0, -static_cast<double>(decimals)))
            << model.prefix << " " << a << "," << b << ": " << cell;
      }
    }
  }
  EXPECT_GT(checked, 0) << "no curve has a correlation near 1 to check";
}

// Every correlation the table prints for the surfaces' fit cases, read back
// against the JSON's: to four decimals, and a correlation of size below
// half the last one shown as 0.0000, never -0.0000 (the paraboloid's
// symmetric terms, exactly uncorrelated, end near ±1e-13 either side).
TEST(FitReport, SmallCorrelationsAreShownAsZeroWithoutASign) {
  // Counts the near-zero cells met, so that the test fails if the surfaces no longer provide one.
  int small = 0;
  for (const ModelExpectations& model : testing_support::modelExpectations()) {
    if (!model.surfaceFit) continue;
    std::vector<std::string> arguments{"fit", model.prefix, "--data",
                                       std::string(TESTMODELS_SURFACE_DATA) + "/" + model.surfaceFit->dataFile};
    arguments.insert(arguments.end(), model.surfaceFit->arguments.begin(), model.surfaceFit->arguments.end());
    const testing_support::Outcome text = testing_support::runModelhost(arguments);
    arguments.push_back("--json");
    const testing_support::Outcome json = testing_support::runModelhost(arguments);
    ASSERT_EQ(text.status, 0) << text.err;
    const nlohmann::json report = nlohmann::json::parse(json.out);
    const host::ModelSpec& spec = *host::findModel(model.prefix);
    const std::size_t table = text.out.find("\ncorrelation");
    ASSERT_NE(table, std::string::npos) << text.out;
    // Starts after the newline that find matched, so the first line read is the table's heading.
    std::istringstream lines(text.out.substr(table + 1));
    std::string line;
    std::getline(lines, line);
    std::istringstream header(line);
    // The table need not show every parameter, while the JSON matrix is indexed by all of them, so
    // its columns are translated to parameter indices by name.
    std::vector<std::size_t> shown;  // the table's columns, as parameter indices
    std::string name;
    // The first word of the heading is "correlation" itself and is thrown away.
    header >> name;
    while (header >> name) {
      for (std::size_t j = 0; j < spec.parameters.size(); ++j) {
        if (spec.parameters[j].name == name) shown.push_back(j);
      }
    }
    for (std::size_t a : shown) {
      ASSERT_TRUE(std::getline(lines, line)) << text.out;
      std::istringstream cells(line);
      cells >> name;
      EXPECT_EQ(name, spec.parameters[a].name);
      for (std::size_t b : shown) {
        std::string cell;
        ASSERT_TRUE(cells >> cell) << line;
        if (a == b) continue;
        const double value = report["correlation"][a][b].get<double>();
        // Half of the fourth decimal: 0.00004 rounds to 0.0000. A value such as -1e-13 would keep
        // its minus sign under plain rounding, so the text is compared and not the number, since
        // -0.0 equals 0.0.
        if (std::fabs(value) < 0.00005) {
          ++small;
          EXPECT_EQ(cell, "0.0000") << model.prefix << " " << a << "," << b << ": " << value;
        } else {
          // Counts the characters after the point: "-0.1234" gives 7 - 2 - 1 = 4.
          EXPECT_EQ(cell.size() - cell.find('.') - 1, 4u) << cell;
          EXPECT_NEAR(std::stod(cell), value, 0.00005) << model.prefix << " " << a << "," << b;
        }
      }
    }
  }
  EXPECT_GT(small, 0) << "no surface fit has a correlation near 0 to check";
}

TEST(FitReport, TheJsonNamesTheDataSource) {
  const host::ModelSpec& curve = testing_support::aCurveWithData();
  const testing_support::Outcome builtIn = testing_support::runModelhost({"fit", curve.alias, "--json"});
  ASSERT_EQ(builtIn.status, 0) << builtIn.err;
  // Searches the raw output, so the space after the colon is part of what is checked.
  EXPECT_NE(builtIn.out.find("\"data_source\": \"built-in data/" + curve.dataFile + "\""), std::string::npos)
      << builtIn.out.substr(0, 400);
  // "-" makes the fit read its data from standard input, which here is the curve's own eval
  // output; this also shows that eval's CSV is accepted as data.
  const testing_support::Outcome fromInput =
      testing_support::runModelhost({"fit", curve.alias, "--data", "-", "--json"},
                                    testing_support::runModelhost({"eval", curve.alias}).out);
  ASSERT_EQ(fromInput.status, 0) << fromInput.err;
  EXPECT_NE(fromInput.out.find("\"data_source\": \"standard input\""), std::string::npos)
      << fromInput.out.substr(0, 400);
}

}  // namespace
