// modelhost fit's intervals, conventions and statistics in the text report
// and the JSON: the convention the report names, the weighted chi-squares,
// a weighted report's data line and unweighted norms, a weighted exact fit,
// --level as bad input, the Wald quantile (R's qt) against the script's, the profile ends
// against scripts/exact-intervals.py, one-sided and open ends, and the
// JSON keys that are null rather than missing. The curves are picked by
// what a test needs of them (built-in data, a weighted fit); the bounds,
// fixed values and exact data chosen for one model are its expectations'
// reportScenarios, each run for every model that gives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "description/ModelExpectations.h"
#include "host/ModelCatalog.h"
#include "input/CurveData.h"
#include "tests/support/Digits.h"
#include "tests/support/InProcessModelhost.h"
#include "tests/support/ModelPicks.h"
#include "tests/support/NumberText.h"
#include "tests/support/ReferenceOutput.h"
#include "tests/support/ScenarioRows.h"
#include "tests/support/ScratchFiles.h"

namespace {

using testing_support::lre;
using testing_support::ModelExpectations;
using testing_support::Outcome;
using testing_support::runModelhost;
using testing_support::ScenarioRow;

nlohmann::json reportOf(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "fit");
  arguments.push_back("--json");
  const Outcome run = runModelhost(arguments);
  EXPECT_EQ(run.status, 0) << run.err;
  return nlohmann::json::parse(run.out);
}

bool has(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

const host::ModelSpec& specOf(const ModelExpectations& model) { return *host::findModel(model.prefix); }

std::vector<std::string> parameterNames(const ModelExpectations& model) {
  std::vector<std::string> names;
  for (const host::ParameterSpec& parameter : specOf(model).parameters) names.push_back(parameter.name);
  return names;
}

// The first curve with built-in data and a high-precision weighted fit.
const ModelExpectations& aWeightedCurve() {
  for (const ModelExpectations& model : testing_support::modelExpectations()) {
    if (model.weightedFit && model.catalog.kind == std::string("curve") && *model.catalog.dataFile) return model;
  }
  throw std::runtime_error("no curve with built-in data has a weighted fit (weightedFit) to check");
}

// Its built-in data with the sigmas of its weighted fit, as t,y,sigma CSV.
std::string weightedCsv(const ModelExpectations& model) {
  const input::CurveData data = input::builtinCurveData(model.catalog.dataFile);
  std::string csv = "t,y,sigma\n";
  for (std::size_t i = 0; i < data.t.size(); ++i) {
    csv += testing_support::numberArgument(data.t[i]) + "," + testing_support::numberArgument(data.y[i]) + "," +
           testing_support::numberArgument(model.weightedFit->sigma.at(i)) + "\n";
  }
  return csv;
}

std::string weightedFile(const ModelExpectations& model) {
  return testing_support::writeFile("weighted-" + std::string(model.catalog.alias) + ".csv", weightedCsv(model));
}

// The sum over the built-in data of ((y − f(x, t))/σ)², σ = 1 when not
// weighted, f the model's reference formula.
long double sumOfSquaresAt(const ModelExpectations& model, const std::vector<double>& x, bool weighted) {
  const input::CurveData data = input::builtinCurveData(model.catalog.dataFile);
  long double sum = 0;
  for (std::size_t i = 0; i < data.t.size(); ++i) {
    const long double r = (data.y[i] - static_cast<long double>(testing_support::referenceValue(specOf(model), x, data.t[i]))) /
                          (weighted ? model.weightedFit->sigma.at(i) : 1.0);
    sum += r * r;
  }
  return sum;
}

TEST(FitConventions, TheTextSaysHowTheErrorsAreScaled) {
  const host::ModelSpec& curve = testing_support::aCurveWithData();
  const int dof = testing_support::expectationsOf(curve).exactUncertainty->degreesOfFreedom;
  const Outcome scaled = runModelhost({"fit", curve.alias});
  ASSERT_EQ(scaled.status, 0) << scaled.err;
  EXPECT_TRUE(has(scaled.out, "\nstandard errors scaled by s^2 = sum of squares/(m - p), as R, lmfit and curve_fit do "
                              "by default; intervals and tests from Student's t on " +
                                  std::to_string(dof) + " degrees of freedom\n"))
      << scaled.out;
  EXPECT_TRUE(has(scaled.out, "t value") && has(scaled.out, "Pr(>|t|)")) << scaled.out;

  const ModelExpectations& weightedCurve = aWeightedCurve();
  const std::string path = weightedFile(weightedCurve);
  const Outcome weighted = runModelhost({"fit", weightedCurve.prefix, "--data", path});
  ASSERT_EQ(weighted.status, 0) << weighted.err;
  EXPECT_TRUE(has(weighted.out, "\nstandard errors scaled by s^2 = chi-square/(m - p)")) << weighted.out;
  const Outcome known = runModelhost({"fit", weightedCurve.prefix, "--data", path, "--absolute-sigma"});
  ASSERT_EQ(known.status, 0) << known.err;
  EXPECT_TRUE(has(known.out, "\nstandard errors with sigma taken as known (--absolute-sigma): not scaled by "
                             "chi-square/(m - p); intervals and tests from the normal distribution\n"))
      << known.out;
  EXPECT_TRUE(has(known.out, "z value") && has(known.out, "Pr(>|z|)")) << known.out;
  EXPECT_TRUE(has(known.out, "q = z(0.975) = 1.959963984540054")) << known.out;
}

// Weighted data: which numbers are of the unweighted residuals and which
// the chi-square, the initial and final chi-square and the reduced one.
TEST(FitConventions, WeightedFitsGiveEachChiSquare) {
  const ModelExpectations& model = aWeightedCurve();
  const std::string path = weightedFile(model);
  const Outcome text = runModelhost({"fit", model.prefix, "--data", path});
  EXPECT_TRUE(has(text.out, "norm ||y - f||")) << text.out;
  EXPECT_TRUE(has(text.out, "chi-square ((y - f)/sigma)^2")) << text.out;
  EXPECT_TRUE(has(text.out, "(norms and sums of squares of the unweighted residuals y - f; chi-square of the weighted "
                            "ones)"))
      << text.out;
  EXPECT_TRUE(has(text.out, "\nreduced chi-square ")) << text.out;
  const nlohmann::json report = reportOf({model.prefix, "--data", path});
  const std::size_t m = model.catalog.abscissae, p = model.weightedFit->parameters.size();
  const double chi2 = report["chi_square"].get<double>();
  EXPECT_GE(lre(chi2, model.weightedFit->chiSquare), 12);
  EXPECT_GE(lre(report["reduced_chi_square"].get<double>(), model.weightedFit->chiSquare / (m - p)), 12);
  // At the published start, from the reference formula: Σ((y − f(x0, t))/σ)².
  EXPECT_GE(lre(report["initial_chi_square"].get<double>(), sumOfSquaresAt(model, model.catalog.starts, true)), 12);
  EXPECT_EQ(report["number_of_points"], m);
  EXPECT_EQ(report["absolute_sigma"], false);
  EXPECT_EQ(report["standard_errors_scaled"], true);
}

// A weighted report says its data are weighted, and its norms are those of
// the unweighted residuals y − f, at the start as at the end, in the data's
// units (from the reference formula at the start and at the fitted
// parameters).
TEST(FitConventions, AWeightedReportsNormsAreOfTheUnweightedResidualsAtBothEnds) {
  const ModelExpectations& model = aWeightedCurve();
  const std::string path = weightedFile(model);
  const Outcome text = runModelhost({"fit", model.prefix, "--data", path});
  EXPECT_TRUE(has(text.out, "\ndata         '" + path + "', " + std::to_string(model.catalog.abscissae) +
                                " points, weighted by their sigma\n"))
      << text.out;
  const nlohmann::json report = reportOf({model.prefix, "--data", path});
  std::vector<double> fitted;
  for (const std::string& name : parameterNames(model)) fitted.push_back(report["parameters"][name].get<double>());
  const long double initial = sumOfSquaresAt(model, model.catalog.starts, false);
  const long double final = sumOfSquaresAt(model, fitted, false);
  EXPECT_GE(lre(report["initial_norm"].get<double>(), std::sqrt(initial)), 12);
  EXPECT_GE(lre(report["final_norm"].get<double>(), std::sqrt(final)), 10);
  EXPECT_GE(lre(report["sum_of_squares"].get<double>(), final), 10);
}

// Weighted data the model meets exactly (at the parameters its
// expectations give, as doubles evaluate the reference formula): an exact
// fit, a minimum, its chi-square at the rounding level.
using WeightedExactFit = ScenarioRow<std::vector<double>>;

class AWeightedExactFit : public testing::TestWithParam<WeightedExactFit> {};

TEST_P(AWeightedExactFit, IsAMinimum) {
  FAIL_IF_NO_MODEL_PROVIDES(GetParam());
  const ModelExpectations& model = *GetParam().model;
  const std::vector<double>& exact = GetParam().row;
  ASSERT_TRUE(model.weightedFit) << model.prefix << ": a weighted exact fit needs the sigmas of a weighted fit";
  const input::CurveData data = input::builtinCurveData(model.catalog.dataFile);
  std::string csv = "t,y,sigma\n";
  for (std::size_t i = 0; i < data.t.size(); ++i) {
    csv += testing_support::numberArgument(data.t[i]) + "," +
           testing_support::numberArgument(testing_support::referenceValue(specOf(model), exact, data.t[i])) + "," +
           testing_support::numberArgument(model.weightedFit->sigma.at(i)) + "\n";
  }
  const std::string path = testing_support::writeFile("weighted-exact-" + std::string(model.catalog.alias) + ".csv", csv);
  const nlohmann::json report = reportOf({model.prefix, "--data", path});
  EXPECT_EQ(report["verdict"], "minimum") << report["message"];
  EXPECT_TRUE(has(report["message"].get<std::string>(), "an exact fit")) << report["message"];
  EXPECT_LT(report["chi_square"].get<double>(), 1e-20);
  const std::vector<std::string> names = parameterNames(model);
  for (std::size_t j = 0; j < names.size(); ++j) {
    EXPECT_GE(lre(report["parameters"][names[j]].get<double>(), exact[j]), 10) << names[j];
  }
}

INSTANTIATE_TEST_SUITE_P(Models, AWeightedExactFit,
                         SCENARIO_ROWS(std::vector<double>, "parameters a weighted fit meets exactly", reportScenarios.weightedExactFit));

TEST(FitConventions, TheEnginesStopIsSaidAndTheGradientCosineGiven) {
  const std::string curve = testing_support::aCurveWithData().alias;
  const Outcome run = runModelhost({"fit", curve});
  EXPECT_FALSE(has(run.out, "the engine's stop code")) << run.out;
  EXPECT_TRUE(has(run.out, "\nsearch       the relative ")) << run.out;
  EXPECT_TRUE(has(run.out, "\nstationarity gradient cosine ")) << run.out;
  const nlohmann::json report = reportOf({curve});
  EXPECT_TRUE(report["status_meaning"].is_string());
  const double cosine = report["gradient_cosine"].get<double>();
  EXPECT_GE(cosine, 0);
  EXPECT_LE(cosine, 1e-6);  // a minimum
}

// The residual standard deviation's line says what s is measured in: the
// data's units (y, or z for a surface) unweighted, units of each point's
// sigma for weighted data. Its value against scripts/exact-minima.py's s
// and, weighted, sqrt(chi-square/(m - p)) of its weighted fit; the models
// picked by what the test needs of them.
double residualDeviationIn(const std::string& report) {
  const std::string label = "\nresidual standard deviation ";
  const std::size_t at = report.find(label);
  return at == std::string::npos ? std::nan("") : std::stod(report.substr(at + label.size()));
}

TEST(FitConventions, TheResidualStandardDeviationSaysItsUnits) {
  const host::ModelSpec& curve = testing_support::aCurveWithData();
  const testing_support::ModelExpectations& expected = testing_support::expectationsOf(curve);
  const Outcome plain = runModelhost({"fit", curve.alias});
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_TRUE(has(plain.out, " degrees of freedom, in the units of y\n")) << plain.out;
  EXPECT_GE(lre(residualDeviationIn(plain.out), expected.exactUncertainty->residualStandardDeviation), 10);

  // The first curve with a high-precision weighted fit: its data with that fit's sigmas.
  const ModelExpectations* withSigma = &aWeightedCurve();
  const input::CurveData data = input::builtinCurveData(withSigma->catalog.dataFile);
  const std::string sigmaCsv = weightedCsv(*withSigma);
  const Outcome weighted = runModelhost({"fit", withSigma->prefix, "--data", "-"}, sigmaCsv);
  ASSERT_EQ(weighted.status, 0) << weighted.err;
  const long double dof = static_cast<long double>(data.t.size() - withSigma->weightedFit->parameters.size());
  EXPECT_TRUE(has(weighted.out, " degrees of freedom, of the weighted residuals (y - f)/sigma, in units of each "
                                "point's sigma\n"))
      << weighted.out;
  EXPECT_GE(lre(residualDeviationIn(weighted.out), std::sqrt(withSigma->weightedFit->chiSquare / dof)), 10);

  // A surface: its first two coefficients free, the rest 0, fitted to
  // points off its reference formula by +/-0.01 in turn.
  const host::ModelSpec& surface = testing_support::aSurface();
  std::vector<double> coefficients(surface.parameters.size(), 0.0);
  coefficients[0] = 1.5;
  coefficients[1] = 0.5;
  std::string csv = "x,y,z\n";
  int k = 0;
  for (const double x : {-0.5, 0.25, 1.0}) {
    for (const double y : {-0.75, 0.5}) {
      const double off = (k++ % 2 == 0 ? 0.01 : -0.01);
      csv += testing_support::numberArgument(x) + "," + testing_support::numberArgument(y) + "," +
             testing_support::numberArgument(testing_support::referenceValue(surface, coefficients, x, y) + off) + "\n";
    }
  }
  std::vector<std::string> arguments{"fit", surface.alias, "--data", "-"};
  for (std::size_t j = 2; j < surface.parameters.size(); ++j) {
    arguments.insert(arguments.end(), {"--fix", surface.parameters[j].name + "=0"});
  }
  const Outcome run = runModelhost(arguments, csv);
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_TRUE(has(run.out, " on 4 degrees of freedom, in the units of z\n")) << run.out;
}

class LevelOption : public testing::TestWithParam<const char*> {};

TEST_P(LevelOption, OutsideZeroToOneIsBadInput) {
  const Outcome run = runModelhost({"fit", testing_support::aCurveWithData().alias, "--level", GetParam()});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_TRUE(has(run.err, "--level")) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Values, LevelOption, testing::Values("0", "1", "1.5", "-0.2", "abc", "nan", "", "95%"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return "Case" + std::to_string(info.index);
                         });

// The exact intervals at the level, of a curve with data; a failure when
// its expectations have none.
const testing_support::ExactIntervals* exactIntervalsAt(const ModelExpectations& model, long double level) {
  for (const testing_support::ExactIntervals& exact : model.exactIntervals) {
    if (exact.level == level) return &exact;
  }
  ADD_FAILURE() << model.prefix << " has no exact intervals at " << static_cast<double>(level);
  return nullptr;
}

// The Wald ends are the fit's estimate ± t_{m−p,0.975} times its standard
// error, the quantile against scripts/exact-intervals.py's (as R's qt
// gives it: qt(0.975, 28) = 2.048407141795244), and the text prints the
// JSON's quantile.
TEST(FitIntervals, WaldEndsWithRsQuantile) {
  const host::ModelSpec& curve = testing_support::aCurveWithData();
  const ModelExpectations& expected = testing_support::expectationsOf(curve);
  const testing_support::ExactIntervals* exact = exactIntervalsAt(expected, 0.95L);
  ASSERT_NE(exact, nullptr);
  const long double q = exact->quantile;
  const int dof = expected.exactUncertainty->degreesOfFreedom;
  const nlohmann::json report = reportOf({curve.alias});
  const nlohmann::json& wald = report["intervals"]["wald"];
  EXPECT_EQ(wald["method"], "wald");
  EXPECT_EQ(report["intervals"]["level"], 0.95);
  EXPECT_EQ(report["intervals"]["distribution"], "t");
  EXPECT_EQ(report["intervals"]["degrees_of_freedom"], dof);
  EXPECT_GE(lre(wald["quantile"].get<double>(), q), 14.5);
  for (const auto& [name, value] : report["parameters"].items()) {
    const long double estimate = value.get<double>();
    const long double error = report["standard_errors"][name].get<double>();
    EXPECT_GE(lre(wald["parameters"][name]["lower"].get<double>(), estimate - q * error), 14) << name;
    EXPECT_GE(lre(wald["parameters"][name]["upper"].get<double>(), estimate + q * error), 14) << name;
    EXPECT_TRUE(wald["parameters"][name]["one_sided"].is_null());
  }
  EXPECT_TRUE(report["intervals"]["profile"].is_null());
  const Outcome text = runModelhost({"fit", curve.alias});
  char printed[40];
  std::snprintf(printed, sizeof printed, "%.15g", wald["quantile"].get<double>());
  EXPECT_TRUE(has(text.out, "q = t(0.975, " + std::to_string(dof) + ") = " + printed)) << text.out;
}

// The JSON's profile ends against the 50-digit ones, at both levels.
TEST(FitIntervals, ProfileEndsInTheJson) {
  const host::ModelSpec& curve = testing_support::aCurveWithData();
  const ModelExpectations& expected = testing_support::expectationsOf(curve);
  ASSERT_FALSE(expected.exactIntervals.empty()) << curve.prefix << " has no exact intervals";
  const int dof = expected.exactUncertainty->degreesOfFreedom;
  for (const testing_support::ExactIntervals& exact : expected.exactIntervals) {
    const std::string level = exact.level == 0.95L ? "0.95" : "0.99";
    const nlohmann::json report = reportOf({curve.alias, "--profile", "--level", level});
    EXPECT_EQ(report["intervals"]["level"].get<double>(), std::stod(level));
    const nlohmann::json& profile = report["intervals"]["profile"];
    EXPECT_EQ(profile["method"], "profile");
    EXPECT_TRUE(profile["unavailable"].is_null());
    EXPECT_GT(profile["refits"].get<int>(), 10);
    // S0 (1 + t²/(m − p)) with the script's t.
    EXPECT_GE(lre(profile["target"].get<double>(),
                  expected.exactMinimum->sumOfSquares * (1 + exact.quantile * exact.quantile / dof)),
              11);
    ASSERT_EQ(exact.profile.size(), curve.parameters.size());
    for (std::size_t j = 0; j < exact.profile.size(); ++j) {
      const nlohmann::json& end = profile["parameters"][curve.parameters[j].name];
      EXPECT_EQ(end["lower_end"], "found");
      EXPECT_EQ(end["upper_end"], "found");
      EXPECT_TRUE(end["lower_note"].is_null());
      EXPECT_GE(lre(end["lower"].get<double>(), exact.profile[j].first), 12) << j << " at " << level;
      EXPECT_GE(lre(end["upper"].get<double>(), exact.profile[j].second), 12) << j << " at " << level;
    }
  }
}

// The arguments of `fit MODEL ARGUMENTS...` with --profile added.
std::vector<std::string> withProfile(const ModelExpectations& model, const std::vector<std::string>& arguments) {
  std::vector<std::string> all{model.prefix};
  all.insert(all.end(), arguments.begin(), arguments.end());
  all.push_back("--profile");
  return all;
}

// A parameter bounded on the side the fit crosses ends on the bound, and
// its intervals are one-sided, the bound their end on that side.
using OneSided = ScenarioRow<testing_support::OneSidedInterval>;

class OnAnActiveBound : public testing::TestWithParam<OneSided> {};

TEST_P(OnAnActiveBound, TheIntervalsAreOneSided) {
  FAIL_IF_NO_MODEL_PROVIDES(GetParam());
  const ModelExpectations& model = *GetParam().model;
  const testing_support::OneSidedInterval& c = GetParam().row;
  ASSERT_TRUE(c.side == "lower" || c.side == "upper") << c.side;
  const std::string other = c.side == "upper" ? "lower" : "upper";
  // The other end on the far side of the bound.
  const auto beyond = [&](double end) { return c.side == "upper" ? end < c.bound : end > c.bound; };
  const std::vector<std::string> arguments = withProfile(model, c.arguments);
  const nlohmann::json report = reportOf(arguments);
  ASSERT_EQ(report["at_bound"][c.parameter], c.side);
  const nlohmann::json& wald = report["intervals"]["wald"]["parameters"][c.parameter];
  EXPECT_EQ(wald["one_sided"], c.side);
  EXPECT_EQ(wald[c.side], c.bound);
  EXPECT_TRUE(beyond(wald[other].get<double>())) << wald;
  const nlohmann::json& profile = report["intervals"]["profile"]["parameters"][c.parameter];
  EXPECT_EQ(profile[c.side + "_end"], "bound");
  EXPECT_EQ(profile[c.side], c.bound);
  EXPECT_EQ(profile[other + "_end"], "found");
  EXPECT_TRUE(beyond(profile[other].get<double>())) << profile;
  // Every other end found.
  for (const std::string& name : parameterNames(model)) {
    if (name == c.parameter) continue;
    EXPECT_EQ(report["intervals"]["profile"]["parameters"][name]["lower_end"], "found") << name;
    EXPECT_EQ(report["intervals"]["profile"]["parameters"][name]["upper_end"], "found") << name;
  }
  std::vector<std::string> text{"fit"};
  text.insert(text.end(), arguments.begin(), arguments.end());
  const Outcome run = runModelhost(text);
  EXPECT_TRUE(has(run.out, c.boundText + " (bound)")) << run.out;
  EXPECT_TRUE(has(run.out, "\nnote         " + c.parameter + " is on its " + c.side + " bound " +
                               c.boundText + ": the interval is one-sided\n"))
      << run.out;
}

INSTANTIATE_TEST_SUITE_P(Models, OnAnActiveBound,
                         SCENARIO_ROWS(testing_support::OneSidedInterval, "a bound a fit ends on", reportScenarios.oneSided));

// A bound that does not bind, to which the profile stays below the level:
// no end on that side, never the bound as a number.
using OpenEnd = ScenarioRow<testing_support::OpenProfileEnd>;

class OpenWhereTheProfile : public testing::TestWithParam<OpenEnd> {};

TEST_P(OpenWhereTheProfile, ReachesABoundBelowTheLevel) {
  FAIL_IF_NO_MODEL_PROVIDES(GetParam());
  const ModelExpectations& model = *GetParam().model;
  const testing_support::OpenProfileEnd& c = GetParam().row;
  ASSERT_TRUE(c.side == "lower" || c.side == "upper") << c.side;
  const std::string other = c.side == "upper" ? "lower" : "upper";
  const std::string way = c.side == "upper" ? "above" : "below";
  const std::vector<std::string> arguments = withProfile(model, c.arguments);
  const nlohmann::json report = reportOf(arguments);
  ASSERT_TRUE(report["at_bound"].empty());
  const nlohmann::json& end = report["intervals"]["profile"]["parameters"][c.parameter];
  EXPECT_EQ(end[c.side + "_end"], "open");
  EXPECT_TRUE(end[c.side].is_null());
  EXPECT_TRUE(has(end[c.side + "_note"].get<std::string>(), "the data do not bound " + c.parameter + " " + way)) << end;
  EXPECT_EQ(end[other + "_end"], "found");
  std::vector<std::string> text{"fit"};
  text.insert(text.end(), arguments.begin(), arguments.end());
  const Outcome run = runModelhost(text);
  EXPECT_TRUE(has(run.out, "\nnote         " + c.parameter + " has no " + c.side + " end: the data do not bound " +
                               c.parameter + " " + way))
      << run.out;
}

INSTANTIATE_TEST_SUITE_P(Models, OpenWhereTheProfile,
                         SCENARIO_ROWS(testing_support::OpenProfileEnd, "an open end of a profile interval", reportScenarios.openEnd));

// The keys of a parameter fixed in the fit are null, and the JSON's
// weighted keys are null for unweighted data.
using Fixed = ScenarioRow<testing_support::FixedParameter>;

class FitJsonKeys : public testing::TestWithParam<Fixed> {};

TEST_P(FitJsonKeys, ThatDoNotApplyAreNull) {
  FAIL_IF_NO_MODEL_PROVIDES(GetParam());
  const ModelExpectations& model = *GetParam().model;
  const testing_support::FixedParameter& c = GetParam().row;
  const std::vector<std::string> names = parameterNames(model);
  const std::size_t n = names.size();
  const std::size_t fixedAt = std::find(names.begin(), names.end(), c.parameter) - names.begin();
  ASSERT_LT(fixedAt, n) << model.prefix << " has no parameter " << c.parameter;
  const nlohmann::json report = reportOf({model.prefix, "--fix", c.parameter + "=" + c.value});
  EXPECT_EQ(report["schema_version"], 2);
  EXPECT_EQ(report["number_of_points"], model.catalog.abscissae);
  for (const char* key : {"chi_square", "initial_chi_square", "reduced_chi_square"}) {
    ASSERT_TRUE(report.contains(key)) << key;
    EXPECT_TRUE(report[key].is_null()) << key;
  }
  EXPECT_EQ(report["absolute_sigma"], false);
  EXPECT_TRUE(report["t_values"][c.parameter].is_null());
  EXPECT_TRUE(report["p_values"][c.parameter].is_null());
  EXPECT_TRUE(report["intervals"]["wald"]["parameters"][c.parameter].is_null());
  // The covariance: correlation times the two standard errors; null for
  // the fixed parameter.
  const nlohmann::json& covariance = report["covariance"];
  ASSERT_EQ(covariance.size(), n);
  for (std::size_t a = 0; a < n; ++a) {
    for (std::size_t b = 0; b < n; ++b) {
      if (a == fixedAt || b == fixedAt) {
        EXPECT_TRUE(covariance[a][b].is_null()) << a << b;
        continue;
      }
      const double ea = report["standard_errors"][names[a]].get<double>();
      const double eb = report["standard_errors"][names[b]].get<double>();
      EXPECT_NEAR(covariance[a][b].get<double>(), report["correlation"][a][b].get<double>() * ea * eb, 1e-15 * ea * eb);
      // A covariance matrix is symmetric, to the last bit.
      EXPECT_EQ(covariance[a][b].get<double>(), covariance[b][a].get<double>()) << a << b;
    }
  }
  // t values, estimate/SE.
  for (const std::string& name : names) {
    if (name == c.parameter) continue;
    EXPECT_DOUBLE_EQ(report["t_values"][name].get<double>(),
                     report["parameters"][name].get<double>() / report["standard_errors"][name].get<double>())
        << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Models, FitJsonKeys,
                         SCENARIO_ROWS(testing_support::FixedParameter, "a parameter fixed in a fit", reportScenarios.fixed));

// R's logLik of an nls fit, by hand from the exact minimum, for every
// curve with built-in data and an exact minimum: m points, k = p + 1
// estimated (the parameters and sigma).
TEST(FitJson, InformationCriteriaAsR) {
  int checked = 0;
  for (const ModelExpectations& model : testing_support::modelExpectations()) {
    if (model.catalog.kind != std::string("curve") || !*model.catalog.dataFile || !model.exactMinimum) continue;
    ++checked;
    const nlohmann::json report = reportOf({model.prefix});
    const long double m = model.catalog.abscissae, k = model.exactMinimum->parameters.size() + 1,
                      s = model.exactMinimum->sumOfSquares;
    const long double logLik = -m / 2 * (std::log(2 * std::numbers::pi_v<long double>) + std::log(s / m) + 1);
    EXPECT_GE(lre(report["log_likelihood"].get<double>(), logLik), 11) << model.prefix;
    EXPECT_GE(lre(report["aic"].get<double>(), -2 * logLik + 2 * k), 11) << model.prefix;
    EXPECT_GE(lre(report["bic"].get<double>(), -2 * logLik + std::log(m) * k), 11) << model.prefix;
  }
  EXPECT_GT(checked, 0) << "no curve with built-in data has an exact minimum to check";
}

}  // namespace
