// modelhost fit in-process: the published minima and starting sums of
// squares of the test collection, the report's fields, recovery of known
// parameters, non-finite residuals, the budget, and data files good and bad.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "description/ModelExpectations.h"
#include "tests/support/InProcessModelhost.h"
#include "tests/support/ModelPicks.h"
#include "tests/support/NumberText.h"
#include "tests/support/ScratchFiles.h"

namespace {

namespace fs = std::filesystem;

using testing_support::ModelExpectations;
using testing_support::numberArgument;
using testing_support::Outcome;
using testing_support::runModelhost;
using testing_support::freshDirectory;
using testing_support::writeFile;

nlohmann::json fitJson(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "fit");
  arguments.push_back("--json");
  const Outcome run = runModelhost(arguments);
  EXPECT_EQ(run.err, "");
  return nlohmann::json::parse(run.out);
}

bool agreeToFiveDigits(double value, double published) {
  return std::fabs(value - published) < 1e-5 * std::fabs(published);
}


// Each curve with published results: f at the standard start and the
// minimum found from it, as Moré, Garbow and Hillstrom tabulate them.
std::vector<const ModelExpectations*> publishedCurves() {
  std::vector<const ModelExpectations*> curves;
  for (const ModelExpectations& model : testing_support::modelExpectations()) {
    if (model.published) curves.push_back(&model);
  }
  return curves;
}

class PublishedFit : public testing::TestWithParam<const ModelExpectations*> {};

TEST_P(PublishedFit, ReachesThePublishedMinimumFromTheStandardStart) {
  const testing_support::PublishedResults& published = *GetParam()->published;
  const nlohmann::json report = fitJson({GetParam()->catalog.alias});
  ASSERT_EQ(report["verdict"], "minimum") << report.dump();
  EXPECT_EQ(report["converged"], true);
  const double initial = report["initial_norm"].get<double>();
  const double final = report["final_norm"].get<double>();
  EXPECT_TRUE(agreeToFiveDigits(initial * initial, published.initialSumOfSquares)) << initial * initial;
  EXPECT_TRUE(agreeToFiveDigits(final * final, published.minimumSumOfSquares)) << final * final;
  EXPECT_EQ(report["sum_of_squares"].get<double>(), final * final);
  EXPECT_GT(report["evaluations"].get<int>(), 1);
  EXPECT_LE(report["evaluations"].get<int>(), report["budget"].get<int>());
}

INSTANTIATE_TEST_SUITE_P(Curves, PublishedFit, testing::ValuesIn(publishedCurves()),
                         [](const testing::TestParamInfo<const ModelExpectations*>& info) {
                           return info.param->prefix;
                         });

TEST(Fit, JsonCarriesEveryField) {
  // The first curve with published results, from its start with x1 moved
  // by 1/8.
  const ModelExpectations& model = *publishedCurves().front();
  const std::vector<double>& starts = model.catalog.starts;
  const double x1 = starts[0] + 0.125;
  const nlohmann::json report = fitJson({model.prefix, "--param", "x1=" + std::to_string(x1)});
  EXPECT_EQ(report["model"], model.prefix);
  for (const char* field : {"initial_norm", "final_norm", "sum_of_squares"}) {
    EXPECT_TRUE(report[field].is_number_float()) << field;
  }
  for (const char* field : {"evaluations", "budget", "status"}) {
    EXPECT_TRUE(report[field].is_number_integer()) << field;
  }
  EXPECT_EQ(report["budget"], 2000 * starts.size());  // 2000 per parameter
  EXPECT_EQ(report["converged"], true);
  EXPECT_EQ(report["verdict"], "minimum");
  EXPECT_TRUE(report["message"].is_string());
  nlohmann::json start;
  for (std::size_t j = 0; j < starts.size(); ++j) {
    start["x" + std::to_string(j + 1)] = j == 0 ? x1 : starts[j];
  }
  EXPECT_EQ(report["start"], start);
  ASSERT_EQ(report["parameters"].size(), starts.size());
  std::vector<double> fitted;
  for (std::size_t j = 0; j < starts.size(); ++j) {
    fitted.push_back(report["parameters"]["x" + std::to_string(j + 1)].get<double>());
  }
  if (model.accuracy->canonical) fitted = model.accuracy->canonical(fitted);
  for (std::size_t j = 0; j < starts.size(); ++j) {
    const double exact = static_cast<double>(model.exactMinimum->parameters[j]);
    EXPECT_NEAR(fitted[j], exact, 1e-6 * std::fabs(exact)) << "x" << j + 1;
  }
}

// Known parameters and the module's own values at them, at the curve's
// published abscissae, as modelhost eval prints them (the t,y form fit
// reads): the exact minimiser of the first curve with one, which the fit
// reaches from the standard start on the published data, so it reaches
// it on these.
struct SyntheticData {
  const ModelExpectations* model = nullptr;
  std::vector<double> truth;
  std::string csv;
};

SyntheticData syntheticData() {
  SyntheticData data;
  for (const ModelExpectations* model : publishedCurves()) {
    if (model->exactMinimum) {
      data.model = model;
      break;
    }
  }
  if (!data.model) {
    ADD_FAILURE() << "no curve's expectations have an exact minimum";
    return data;
  }
  const host::ModelSpec& curve = *host::findModel(data.model->prefix);
  std::vector<std::string> arguments{"eval", curve.alias};
  for (std::size_t j = 0; j < curve.parameters.size(); ++j) {
    data.truth.push_back(static_cast<double>(data.model->exactMinimum->parameters.at(j)));
    arguments.insert(arguments.end(), {"--param", curve.parameters[j].name + "=" + numberArgument(data.truth[j])});
  }
  const Outcome eval = runModelhost(arguments);
  EXPECT_EQ(eval.status, 0) << eval.err;
  data.csv = eval.out;
  return data;
}

// The fitted parameters in the model's order, an equivalent minimiser
// mapped onto the exact one's ordering.
std::vector<double> fitted(const ModelExpectations& model, const nlohmann::json& report) {
  std::vector<double> values;
  for (const host::ParameterSpec& parameter : host::findModel(model.prefix)->parameters) {
    values.push_back(report["parameters"][parameter.name].get<double>());
  }
  return model.accuracy && model.accuracy->canonical ? model.accuracy->canonical(values) : values;
}

TEST(Fit, RecoversKnownParametersFromSyntheticData) {
  const SyntheticData data = syntheticData();
  ASSERT_NE(data.model, nullptr);
  const std::string path = writeFile("synthetic.csv", data.csv);
  const nlohmann::json report = fitJson({data.model->prefix, "--data", path});
  ASSERT_EQ(report["converged"], true) << report.dump();
  const std::vector<double> values = fitted(*data.model, report);
  for (std::size_t j = 0; j < data.truth.size(); ++j) {
    EXPECT_NEAR(values[j], data.truth[j], 1e-6 * std::fabs(data.truth[j])) << "x" << j + 1;
  }
  EXPECT_LT(report["final_norm"].get<double>(), 1e-10);
}

TEST(Fit, OverflowingStartIsReportedNotFitted) {
  // From the parameters of a curve's row whose value overflows to
  // infinity, with the row's point among the data (the others the
  // published abscissae, one for each parameter).
  const ModelExpectations* model = nullptr;
  const testing_support::ValueRow* overflow = nullptr;
  for (const ModelExpectations& m : testing_support::modelExpectations()) {
    for (const testing_support::ValueRow& row : m.values) {
      if (!overflow && m.catalog.kind == std::string("curve") && row.expected == HUGE_VAL &&
          std::isfinite(row.point.at(0))) {
        model = &m;
        overflow = &row;
      }
    }
  }
  ASSERT_NE(overflow, nullptr) << "no curve's expectations have a row that overflows";
  const host::ModelSpec& curve = *host::findModel(model->prefix);
  std::string csv = "t,y\n" + numberArgument(overflow->point[0]) + ",0\n";
  for (std::size_t i = 0; i < curve.parameters.size(); ++i) csv += numberArgument(curve.abscissae.at(i)) + ",0\n";
  std::vector<std::string> arguments{"fit", curve.alias, "--data", writeFile("overflowing-start.csv", csv), "--json"};
  for (std::size_t j = 0; j < curve.parameters.size(); ++j) {
    arguments.insert(arguments.end(),
                     {"--param", curve.parameters[j].name + "=" + numberArgument(overflow->parameters[j])});
  }
  const Outcome run = runModelhost(arguments);
  EXPECT_EQ(run.status, 1) << curve.prefix << " " << overflow->name;
  const nlohmann::json report = nlohmann::json::parse(run.out);
  EXPECT_EQ(report["verdict"], "non_finite_start");
  EXPECT_EQ(report["converged"], false);
  EXPECT_NE(report["message"].get<std::string>().find("infinite or NaN"), std::string::npos);
}

TEST(Fit, BudgetOptionLimitsTheEvaluations) {
  // Eight calls a parameter: well short of the fit from the standard start.
  const host::ModelSpec& curve = testing_support::aCurveWithData();
  const int parameters = static_cast<int>(curve.parameters.size());
  const int budget = 8 * parameters;
  const Outcome run = runModelhost({"fit", curve.alias, "--budget", std::to_string(budget), "--json"});
  EXPECT_EQ(run.status, 1);
  const nlohmann::json report = nlohmann::json::parse(run.out);
  EXPECT_EQ(report["verdict"], "budget");
  EXPECT_EQ(report["budget"], budget);
  // The budget, then the final evaluation, the closing Jacobian (four
  // calls per parameter) and a look farther out.
  EXPECT_LE(report["evaluations"].get<int>(), budget + 4 * parameters + 2);
  EXPECT_NE(report["message"].get<std::string>().find("--budget"), std::string::npos);
}

TEST(Fit, BudgetIsADecimalNumber) {
  // Leading zeros change nothing: 010 is ten, not octal eight, and 08 is eight.
  const std::string curve = testing_support::aCurveWithData().alias;
  for (const auto& [text, budget] : {std::pair{"010", 10}, std::pair{"08", 8}, std::pair{"+12", 12}}) {
    const Outcome run = runModelhost({"fit", curve, "--budget", text, "--json"});
    ASSERT_FALSE(run.out.empty()) << text << ": " << run.err;
    EXPECT_EQ(nlohmann::json::parse(run.out)["budget"], budget) << text;
  }
}

// The ends the models' expectations give for particular starts: the
// verdict in the JSON and in the text report's verdict line, the message
// naming what it must, and exit status 1 for anything but a minimum.
struct EndCase {
  const ModelExpectations* model;
  testing_support::FitEnd end;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.model->prefix << "_" << c.end.name; }

std::vector<EndCase> endCases() {
  std::vector<EndCase> cases;
  for (const ModelExpectations& model : testing_support::modelExpectations()) {
    for (const testing_support::FitEnd& end : model.fitEnds) cases.push_back({&model, end});
  }
  return cases;
}

class FitEnds : public testing::TestWithParam<EndCase> {};

TEST_P(FitEnds, AsTheModelsExpectationsSay) {
  const testing_support::FitEnd& end = GetParam().end;
  std::vector<std::string> arguments{"fit", GetParam().model->prefix};
  arguments.insert(arguments.end(), end.arguments.begin(), end.arguments.end());
  if (!end.data.empty()) {
    arguments.push_back("--data");
    arguments.push_back(writeFile("end-" + GetParam().model->prefix + "-" + end.name + ".csv", end.data));
  }
  const Outcome text = runModelhost(arguments);
  arguments.push_back("--json");
  const Outcome json = runModelhost(arguments);
  const int status = end.verdict == "minimum" ? 0 : 1;
  EXPECT_EQ(text.status, status) << text.err;
  EXPECT_EQ(json.status, status) << json.err;
  const nlohmann::json report = nlohmann::json::parse(json.out);
  EXPECT_EQ(report["verdict"], end.verdict) << report["message"];
  EXPECT_EQ(report["converged"], end.verdict == "minimum");
  const std::string message = report["message"].get<std::string>();
  for (const std::string& word : end.mentions) EXPECT_NE(message.find(word), std::string::npos) << word << " in " << message;
  EXPECT_NE(text.out.find("\nverdict      " + end.verdict + ": " + message + "\n"), std::string::npos) << text.out;
  // Norms are finite wherever the residuals are, even where their squares
  // overflow.
  if (end.verdict != "non_finite_start") {
    EXPECT_TRUE(report["initial_norm"].is_number()) << report["initial_norm"];
  }
}

INSTANTIATE_TEST_SUITE_P(Models, FitEnds, testing::ValuesIn(endCases()),
                         [](const testing::TestParamInfo<EndCase>& info) {
                           return info.param.model->prefix + "_" + info.param.end.name;
                         });

TEST(Fit, DataWithAByteOrderMarkOrOnStandardInput) {
  const SyntheticData data = syntheticData();
  ASSERT_NE(data.model, nullptr);
  const std::string& model = data.model->prefix;
  const std::string path = writeFile("bom.csv", "\xEF\xBB\xBF" + data.csv);
  const Outcome fromFile = runModelhost({"fit", model, "--data", path, "--json"});
  const Outcome fromInput = runModelhost({"fit", model, "--data", "-", "--json"}, "\xEF\xBB\xBF" + data.csv);
  ASSERT_EQ(fromFile.status, 0) << fromFile.err;
  ASSERT_EQ(fromInput.status, 0) << fromInput.err;
  // The same fit, but for the data's source each names.
  nlohmann::json inputReport = nlohmann::json::parse(fromInput.out), fileReport = nlohmann::json::parse(fromFile.out);
  EXPECT_EQ(inputReport["data_source"], "standard input");
  EXPECT_NE(fileReport["data_source"].get<std::string>().find(".csv"), std::string::npos);
  inputReport.erase("data_source");
  fileReport.erase("data_source");
  EXPECT_EQ(inputReport, fileReport);
  const std::vector<double> values = fitted(*data.model, nlohmann::json::parse(fromFile.out));
  for (std::size_t j = 0; j < data.truth.size(); ++j) {
    EXPECT_NEAR(values[j], data.truth[j], 1e-6 * std::min(1.0, std::fabs(data.truth[j]))) << "x" << j + 1;
  }
  const Outcome text = runModelhost({"fit", model, "--data", "-"}, data.csv);
  EXPECT_NE(text.out.find("data         standard input, " + std::to_string(data.model->catalog.abscissae) + " points"),
            std::string::npos)
      << text.out;
}

#if !defined(_WIN32)

// Fitting {curve} (tests/support/ModelPicks.h), whose placeholders extra
// and mentions may hold too.
struct BadFit {
  const char* name;
  std::string data;          // file content; empty: use path as given
  std::string path;          // when data is empty
  std::vector<std::string> extra;
  std::string mentions;
};

void PrintTo(const BadFit& b, std::ostream* os) { *os << b.name; }

class FitBadInput : public testing::TestWithParam<BadFit> {};

TEST_P(FitBadInput, OneLineStatusTwoNoOutputNoPlot) {
  const BadFit& bad = GetParam();
  const fs::path directory = freshDirectory(std::string("bad-") + bad.name);
  const std::string path = bad.data.empty() ? bad.path : (directory / "data.csv").string();
  if (bad.data == "@bigline@") {
    std::ofstream(path, std::ios::binary) << "t,y\n" << std::string(10 << 20, '5') << ",1\n";
  } else if (bad.data == "@empty@") {
    std::ofstream(path, std::ios::binary);
  } else if (!bad.data.empty()) {
    std::ofstream(path, std::ios::binary) << bad.data;
  }
  std::vector<std::string> arguments{"fit", testing_support::aCurve().alias, "--data", path};
  if (std::find(bad.extra.begin(), bad.extra.end(), "--plot") == bad.extra.end()) {
    arguments.insert(arguments.end(), {"--plot", (directory / "fit.svg").string()});
  }
  const std::vector<std::string> extra = testing_support::withPicks(bad.extra);
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  const Outcome run = runModelhost(arguments);

  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err.substr(0, 500);
  EXPECT_LT(run.err.size(), 400u);
  EXPECT_NE(run.err.find(testing_support::withPicks(bad.mentions)), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(directory / "fit.svg"));
  fs::remove_all(directory);
}

// t,y data of n points on a falling line: (0, 1), (10, 0.9), (20, 0.8), ...
std::string dataOf(std::size_t n) {
  std::string csv = "t,y\n";
  for (std::size_t k = 0; k < n; ++k) {
    csv += std::to_string(10 * k) + "," + testing_support::printedNumber((10.0 - static_cast<double>(k)) / 10) + "\n";
  }
  return csv;
}

// Enough points for the curve's parameters, with one to spare; and one
// fewer than it has parameters.
std::string goodData() { return dataOf(testing_support::aCurve().parameters.size() + 1); }
std::size_t tooFewPoints() { return testing_support::aCurve().parameters.size() - 1; }

INSTANTIATE_TEST_SUITE_P(
    Cases, FitBadInput,
    testing::Values(
        BadFit{"MissingFile", "", "/nonexistent/data.csv", {}, "/nonexistent/data.csv"},
        BadFit{"Directory", "", "/", {}, "directory"},
        BadFit{"NoHeader", "0,1\n10,0.9\n", "", {}, "line 1"},
        BadFit{"WrongHeader", "x,y\n0,1\n", "", {}, "t,y"},
        BadFit{"MissingColumn", "t,y\n0,1\n10\n20,0.8\n", "", {}, "line 3"},
        BadFit{"ExtraColumn", "# c\nt,y\n0,1,2\n", "", {}, "line 3"},
        BadFit{"NotANumber", "t,y\n0,1\n10,abc\n", "", {}, "line 3"},
        BadFit{"NonFinite", "t,y\n0,1\n\n10,inf\n", "", {}, "line 4"},
        BadFit{"NaNAbscissa", "t,y\nnan,1\n", "", {}, "line 2"},
        BadFit{"TwoSigns", "t,y\n0,1\n+-5,1\n", "", {}, "line 3: t '+-5'"},
        BadFit{"Underflows", "t,y\n0,1\n5,1e-999\n", "", {}, "line 3: y '1e-999' underflows"},
        BadFit{"FewerPointsThanParameters", dataOf(tooFewPoints()), "", {},
               std::to_string(tooFewPoints()) + " points"},
        BadFit{"BinaryFile", std::string("t,y\n0,1\0\n", 9), "", {}, "not a text file"},
        BadFit{"EmptyFile", "@empty@", "", {}, "no header"},
        BadFit{"HeaderOnly", "t,y\n", "", {}, "0 points"},
        BadFit{"TenMegabyteLine", "@bigline@", "", {}, "line 2"},
        BadFit{"PlotInMissingDirectory", goodData(), "", {"--plot", "/nonexistent-directory/fit.svg"},
               "no directory"},
        BadFit{"PlotExtension", goodData(), "", {"--plot", "fit.eps"}, ".svg, .png or .pdf"},
        BadFit{"PlotWithoutExtension", goodData(), "", {"--plot", "fit"}, ".svg, .png or .pdf"},
        BadFit{"ResidualsInMissingDirectory", goodData(), "", {"--residuals", "/nonexistent-directory/r.csv"},
               "--residuals '/nonexistent-directory/r.csv': no directory"},
        BadFit{"ResidualsIntoADirectory", goodData(), "", {"--residuals", "/tmp"}, "--residuals '/tmp' is a directory"},
        BadFit{"ResidualsInUnwritableDirectory", goodData(), "", {"--residuals", "/sys/r.csv"}, "cannot write in"},
        BadFit{"ResidualsOnStandardOutputBesideTheReport", goodData(), "", {"--residuals", "-"}, "add -q"},
        BadFit{"ReportIntoADirectory", goodData(), "", {"--report", "/tmp"}, "--report '/tmp' is a directory"},
        BadFit{"ReportInUnwritableDirectory", goodData(), "", {"--report", "/sys/report.txt"}, "cannot write in"},
        BadFit{"UnknownParameter", goodData(), "", {"--param", "{another curve's parameter}=1"},
               "{another curve's parameter}"},
        BadFit{"EmptyDataName", "", "", {}, "--data"},
        BadFit{"EmptyPlotName", goodData(), "", {"--plot", ""}, "--plot"},
        BadFit{"ByteOrderMarkInTheMiddle", "t,y\n0,1\n\xEF\xBB\xBF" "10,0.9\n", "", {}, "line 3"},
        BadFit{"PlotInUnwritableDirectory", goodData(), "", {"--plot", "/sys/fit.svg"}, "cannot write in"}),
    [](const testing::TestParamInfo<BadFit>& info) { return std::string(info.param.name); });

#endif  // !_WIN32

}  // namespace
