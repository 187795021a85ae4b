// modelhost fit's intervals, conventions and statistics in the text report
// and the JSON: the convention the report names, the weighted chi-squares,
// a weighted report's data line and unweighted norms, a weighted exact fit,
// --level as bad input, the Wald quantile against R's, the profile ends
// against scripts/exact-intervals.py, one-sided and open ends, and the
// JSON keys that are null rather than missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "description/ModelExpectations.h"
#include "input/CurveData.h"
#include "tests/support/Digits.h"
#include "tests/support/InProcessModelhost.h"
#include "tests/support/ModelPicks.h"
#include "tests/support/NumberText.h"
#include "tests/support/ReferenceOutput.h"
#include "tests/support/ScratchFiles.h"

namespace {

using testing_support::lre;
using testing_support::Outcome;
using testing_support::runModelhost;

nlohmann::json reportOf(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "fit");
  arguments.push_back("--json");
  const Outcome run = runModelhost(arguments);
  EXPECT_EQ(run.status, 0) << run.err;
  return nlohmann::json::parse(run.out);
}

bool has(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

// Bard's published data (Moré, Garbow and Hillstrom), at t = 1 … 15.
const std::vector<double> kBardY{0.14, 0.18, 0.22, 0.25, 0.29, 0.32, 0.35, 0.39,
                                 0.37, 0.58, 0.73, 0.96, 1.34, 2.10, 4.39};

// Those data with the sigmas of Bard's weighted problem.
std::string weightedBard() {
  const testing_support::ModelExpectations& bard = *testing_support::expectationsFor("Bard");
  const std::vector<double>& y = kBardY;
  std::string csv = "t,y,sigma\n";
  for (std::size_t i = 0; i < y.size(); ++i) {
    char line[80];
    std::snprintf(line, sizeof line, "%zu,%.2f,%.2f\n", i + 1, y[i], bard.weightedFit->sigma[i]);
    csv += line;
  }
  return testing_support::writeFile("weighted-bard.csv", csv);
}

TEST(FitConventions, TheTextSaysHowTheErrorsAreScaled) {
  const Outcome scaled = runModelhost({"fit", "osborne1"});
  ASSERT_EQ(scaled.status, 0) << scaled.err;
  EXPECT_TRUE(has(scaled.out, "\nstandard errors scaled by s^2 = sum of squares/(m - p), as R, lmfit and curve_fit do "
                              "by default; intervals and tests from Student's t on 28 degrees of freedom\n"))
      << scaled.out;
  EXPECT_TRUE(has(scaled.out, "t value") && has(scaled.out, "Pr(>|t|)")) << scaled.out;

  const std::string path = weightedBard();
  const Outcome weighted = runModelhost({"fit", "bard", "--data", path});
  ASSERT_EQ(weighted.status, 0) << weighted.err;
  EXPECT_TRUE(has(weighted.out, "\nstandard errors scaled by s^2 = chi-square/(m - p)")) << weighted.out;
  const Outcome known = runModelhost({"fit", "bard", "--data", path, "--absolute-sigma"});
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
  const testing_support::ModelExpectations& bard = *testing_support::expectationsFor("Bard");
  const std::string path = weightedBard();
  const Outcome text = runModelhost({"fit", "bard", "--data", path});
  EXPECT_TRUE(has(text.out, "norm ||y - f||")) << text.out;
  EXPECT_TRUE(has(text.out, "chi-square ((y - f)/sigma)^2")) << text.out;
  EXPECT_TRUE(has(text.out, "(norms and sums of squares of the unweighted residuals y - f; chi-square of the weighted "
                            "ones)"))
      << text.out;
  EXPECT_TRUE(has(text.out, "\nreduced chi-square ")) << text.out;
  const nlohmann::json report = reportOf({"bard", "--data", path});
  const double chi2 = report["chi_square"].get<double>();
  EXPECT_GE(lre(chi2, bard.weightedFit->chiSquare), 12);
  EXPECT_GE(lre(report["reduced_chi_square"].get<double>(), bard.weightedFit->chiSquare / 12), 12);
  // At x0 = (1, 1, 1), by hand: Σ((y − (1 + t/((16 − t) + w)))/σ)².
  const std::vector<double>& y = kBardY;
  long double initial = 0;
  for (int t = 1; t <= 15; ++t) {
    const double w = t <= 8 ? t : 16 - t;
    const long double r = (y[t - 1] - (1 + t / ((16.0L - t) + w))) / bard.weightedFit->sigma[t - 1];
    initial += r * r;
  }
  EXPECT_GE(lre(report["initial_chi_square"].get<double>(), initial), 12);
  EXPECT_EQ(report["number_of_points"], 15);
  EXPECT_EQ(report["absolute_sigma"], false);
  EXPECT_EQ(report["standard_errors_scaled"], true);
}

// Bard's value at x = (x1, x2, x3), t = 1 … 15, by hand in long double.
long double bardAt(const std::vector<long double>& x, int t) {
  const long double w = t <= 8 ? t : 16 - t;
  return x[0] + t / ((16.0L - t) * x[1] + w * x[2]);
}

// A weighted report says its data are weighted, and its norms are those of
// the unweighted residuals y − f, at the start as at the end, in the data's
// units (by hand from the start and from the fitted parameters).
TEST(FitConventions, AWeightedReportsNormsAreOfTheUnweightedResidualsAtBothEnds) {
  const std::string path = weightedBard();
  const Outcome text = runModelhost({"fit", "bard", "--data", path});
  EXPECT_TRUE(has(text.out, "\ndata         '" + path + "', 15 points, weighted by their sigma\n")) << text.out;
  const nlohmann::json report = reportOf({"bard", "--data", path});
  std::vector<long double> fitted;
  for (const char* name : {"x1", "x2", "x3"}) fitted.push_back(report["parameters"][name].get<double>());
  long double initial = 0, final = 0;
  for (int t = 1; t <= 15; ++t) {
    initial += std::pow(kBardY[t - 1] - bardAt({1, 1, 1}, t), 2.0L);
    final += std::pow(kBardY[t - 1] - bardAt(fitted, t), 2.0L);
  }
  EXPECT_GE(lre(report["initial_norm"].get<double>(), std::sqrt(initial)), 12);
  EXPECT_GE(lre(report["final_norm"].get<double>(), std::sqrt(final)), 10);
  EXPECT_GE(lre(report["sum_of_squares"].get<double>(), final), 10);
}

// Weighted data the model meets exactly (Bard at (0.1, 1.2, 2.3), as
// doubles evaluate it): an exact fit, a minimum, its chi-square at the
// rounding level.
TEST(FitConventions, AWeightedExactFitIsAMinimum) {
  const testing_support::ModelExpectations& bard = *testing_support::expectationsFor("Bard");
  std::string csv = "t,y,sigma\n";
  for (int t = 1; t <= 15; ++t) {
    const double w = t <= 8 ? t : 16 - t;
    const double y = t / ((16 - t) * 1.2 + w * 2.3) + 0.1;
    char line[80];
    std::snprintf(line, sizeof line, "%d,%.17g,%.2f\n", t, y, bard.weightedFit->sigma[t - 1]);
    csv += line;
  }
  const std::string path = testing_support::writeFile("weighted-exact-bard.csv", csv);
  const nlohmann::json report = reportOf({"bard", "--data", path});
  EXPECT_EQ(report["verdict"], "minimum") << report["message"];
  EXPECT_TRUE(has(report["message"].get<std::string>(), "an exact fit")) << report["message"];
  EXPECT_LT(report["chi_square"].get<double>(), 1e-20);
  EXPECT_GE(lre(report["parameters"]["x2"].get<double>(), 1.2), 10);
}

TEST(FitConventions, TheEnginesStopIsSaidAndTheGradientCosineGiven) {
  const Outcome run = runModelhost({"fit", "osborne1"});
  EXPECT_FALSE(has(run.out, "the engine's stop code")) << run.out;
  EXPECT_TRUE(has(run.out, "\nsearch       the relative ")) << run.out;
  EXPECT_TRUE(has(run.out, "\nstationarity gradient cosine ")) << run.out;
  const nlohmann::json report = reportOf({"osborne1"});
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
  const testing_support::ModelExpectations* withSigma = nullptr;
  for (const testing_support::ModelExpectations& model : testing_support::modelExpectations()) {
    if (!withSigma && model.weightedFit && model.catalog.kind == std::string("curve")) withSigma = &model;
  }
  ASSERT_NE(withSigma, nullptr) << "no curve has a weighted fit to check";
  const input::CurveData data = input::builtinCurveData(withSigma->catalog.dataFile);
  std::string sigmaCsv = "t,y,sigma\n";
  for (std::size_t i = 0; i < data.t.size(); ++i) {
    sigmaCsv += testing_support::numberArgument(data.t[i]) + "," + testing_support::numberArgument(data.y[i]) + "," +
                testing_support::numberArgument(withSigma->weightedFit->sigma[i]) + "\n";
  }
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
  const Outcome run = runModelhost({"fit", "osborne1", "--level", GetParam()});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_TRUE(has(run.err, "--level")) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Values, LevelOption, testing::Values("0", "1", "1.5", "-0.2", "abc", "nan", "", "95%"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return "Case" + std::to_string(info.index);
                         });

// R: qt(0.975, 28) = 2.048407141795244; the Wald ends are the fit's
// estimate ± that times its standard error.
TEST(FitIntervals, WaldEndsWithRsQuantile) {
  const nlohmann::json report = reportOf({"osborne1"});
  const nlohmann::json& wald = report["intervals"]["wald"];
  EXPECT_EQ(wald["method"], "wald");
  EXPECT_EQ(report["intervals"]["level"], 0.95);
  EXPECT_EQ(report["intervals"]["distribution"], "t");
  EXPECT_EQ(report["intervals"]["degrees_of_freedom"], 28);
  EXPECT_GE(lre(wald["quantile"].get<double>(), 2.048407141795244), 14.5);
  for (const auto& [name, value] : report["parameters"].items()) {
    const long double estimate = value.get<double>();
    const long double error = report["standard_errors"][name].get<double>();
    EXPECT_GE(lre(wald["parameters"][name]["lower"].get<double>(), estimate - 2.048407141795244L * error), 14) << name;
    EXPECT_GE(lre(wald["parameters"][name]["upper"].get<double>(), estimate + 2.048407141795244L * error), 14) << name;
    EXPECT_TRUE(wald["parameters"][name]["one_sided"].is_null());
  }
  EXPECT_TRUE(report["intervals"]["profile"].is_null());
  const Outcome text = runModelhost({"fit", "osborne1"});
  EXPECT_TRUE(has(text.out, "q = t(0.975, 28) = 2.04840714179524")) << text.out;
}

// The JSON's profile ends against the 50-digit ones, at both levels.
TEST(FitIntervals, ProfileEndsInTheJson) {
  const testing_support::ModelExpectations& osborne1 = *testing_support::expectationsFor("Osb1");
  for (const testing_support::ExactIntervals& exact : osborne1.exactIntervals) {
    const std::string level = exact.level == 0.95L ? "0.95" : "0.99";
    const nlohmann::json report = reportOf({"osborne1", "--profile", "--level", level});
    EXPECT_EQ(report["intervals"]["level"].get<double>(), std::stod(level));
    const nlohmann::json& profile = report["intervals"]["profile"];
    EXPECT_EQ(profile["method"], "profile");
    EXPECT_TRUE(profile["unavailable"].is_null());
    EXPECT_GT(profile["refits"].get<int>(), 10);
    // S0 (1 + t²/(m − p)) with the script's t.
    EXPECT_GE(lre(profile["target"].get<double>(),
                  osborne1.exactMinimum->sumOfSquares * (1 + exact.quantile * exact.quantile / 28)),
              11);
    for (std::size_t j = 0; j < exact.profile.size(); ++j) {
      const nlohmann::json& end = profile["parameters"]["x" + std::to_string(j + 1)];
      EXPECT_EQ(end["lower_end"], "found");
      EXPECT_EQ(end["upper_end"], "found");
      EXPECT_TRUE(end["lower_note"].is_null());
      EXPECT_GE(lre(end["lower"].get<double>(), exact.profile[j].first), 12) << j << " at " << level;
      EXPECT_GE(lre(end["upper"].get<double>(), exact.profile[j].second), 12) << j << " at " << level;
    }
  }
}

// Bard with x1 ≤ 0.07, below its optimum 0.0824: x1 ends on the bound and
// its intervals are one-sided, the bound their upper end.
TEST(FitIntervals, OneSidedOnAnActiveBound) {
  const std::vector<std::string> arguments{"bard", "--upper", "x1=0.07", "--param", "x1=0.05", "--profile"};
  const nlohmann::json report = reportOf(arguments);
  ASSERT_EQ(report["at_bound"]["x1"], "upper");
  const nlohmann::json& wald = report["intervals"]["wald"]["parameters"]["x1"];
  EXPECT_EQ(wald["one_sided"], "upper");
  EXPECT_EQ(wald["upper"], 0.07);
  EXPECT_LT(wald["lower"].get<double>(), 0.07);
  const nlohmann::json& profile = report["intervals"]["profile"]["parameters"]["x1"];
  EXPECT_EQ(profile["upper_end"], "bound");
  EXPECT_EQ(profile["upper"], 0.07);
  EXPECT_EQ(profile["lower_end"], "found");
  EXPECT_LT(profile["lower"].get<double>(), 0.07);
  // Every other end found.
  for (const char* name : {"x2", "x3"}) {
    EXPECT_EQ(report["intervals"]["profile"]["parameters"][name]["lower_end"], "found") << name;
    EXPECT_EQ(report["intervals"]["profile"]["parameters"][name]["upper_end"], "found") << name;
  }
  std::vector<std::string> text{"fit"};
  text.insert(text.end(), arguments.begin(), arguments.end());
  const Outcome run = runModelhost(text);
  EXPECT_TRUE(has(run.out, "0.07 (bound)")) << run.out;
  EXPECT_TRUE(has(run.out, "\nnote         x1: x1 is on its upper bound 0.07: the interval is one-sided\n")) << run.out;
}

// Bard with x2 ≥ 0.8: the bound does not bind (x2 = 1.133), but x2's
// profile stays below the level down to it (the exact lower end is
// 0.6196): no lower end, never the bound as a number.
TEST(FitIntervals, OpenWhereTheProfileReachesABoundBelowTheLevel) {
  const std::vector<std::string> arguments{"bard", "--lower", "x2=0.8", "--param", "x2=1.5", "--profile"};
  const nlohmann::json report = reportOf(arguments);
  ASSERT_TRUE(report["at_bound"].empty());
  const nlohmann::json& x2 = report["intervals"]["profile"]["parameters"]["x2"];
  EXPECT_EQ(x2["lower_end"], "open");
  EXPECT_TRUE(x2["lower"].is_null());
  EXPECT_TRUE(has(x2["lower_note"].get<std::string>(), "the data do not bound x2 below")) << x2;
  EXPECT_EQ(x2["upper_end"], "found");
  std::vector<std::string> text{"fit"};
  text.insert(text.end(), arguments.begin(), arguments.end());
  const Outcome run = runModelhost(text);
  EXPECT_TRUE(has(run.out, "\nnote         x2 has no lower end: the data do not bound x2 below")) << run.out;
}

TEST(FitJson, KeysThatDoNotApplyAreNull) {
  const nlohmann::json report = reportOf({"osborne1", "--fix", "x1=0.375"});
  EXPECT_EQ(report["schema_version"], 2);
  EXPECT_EQ(report["number_of_points"], 33);
  for (const char* key : {"chi_square", "initial_chi_square", "reduced_chi_square"}) {
    ASSERT_TRUE(report.contains(key)) << key;
    EXPECT_TRUE(report[key].is_null()) << key;
  }
  EXPECT_EQ(report["absolute_sigma"], false);
  EXPECT_TRUE(report["t_values"]["x1"].is_null());
  EXPECT_TRUE(report["p_values"]["x1"].is_null());
  EXPECT_TRUE(report["intervals"]["wald"]["parameters"]["x1"].is_null());
  // The covariance: correlation times the two standard errors; null for
  // the fixed parameter.
  const nlohmann::json& covariance = report["covariance"];
  ASSERT_EQ(covariance.size(), 5u);
  for (std::size_t a = 0; a < 5; ++a) {
    for (std::size_t b = 0; b < 5; ++b) {
      if (a == 0 || b == 0) {
        EXPECT_TRUE(covariance[a][b].is_null()) << a << b;
        continue;
      }
      const double ea = report["standard_errors"]["x" + std::to_string(a + 1)].get<double>();
      const double eb = report["standard_errors"]["x" + std::to_string(b + 1)].get<double>();
      EXPECT_NEAR(covariance[a][b].get<double>(), report["correlation"][a][b].get<double>() * ea * eb, 1e-15 * ea * eb);
      // A covariance matrix is symmetric, to the last bit.
      EXPECT_EQ(covariance[a][b].get<double>(), covariance[b][a].get<double>()) << a << b;
    }
  }
  // t values, estimate/SE.
  for (const char* name : {"x2", "x3"}) {
    EXPECT_DOUBLE_EQ(report["t_values"][name].get<double>(),
                     report["parameters"][name].get<double>() / report["standard_errors"][name].get<double>());
  }
}

// R's logLik of an nls fit, by hand from the exact minimum.
TEST(FitJson, InformationCriteriaAsR) {
  const testing_support::ModelExpectations& osborne2 = *testing_support::expectationsFor("Osb2");
  const nlohmann::json report = reportOf({"osborne2"});
  const long double m = 65, k = 12, s = osborne2.exactMinimum->sumOfSquares;
  const long double logLik = -m / 2 * (std::log(2 * std::numbers::pi_v<long double>) + std::log(s / m) + 1);
  EXPECT_GE(lre(report["log_likelihood"].get<double>(), logLik), 11);
  EXPECT_GE(lre(report["aic"].get<double>(), -2 * logLik + 2 * k), 11);
  EXPECT_GE(lre(report["bic"].get<double>(), -2 * logLik + std::log(m) * k), 11);
}

}  // namespace
