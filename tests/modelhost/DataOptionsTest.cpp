// modelhost fit reading data files as people have them: --columns,
// --no-header and --decimal-comma give the fit the plain file gives, and
// the reports say which columns were read; the one number rule of options
// and files, blanks around values included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/InProcessModelhost.h"
#include "tests/support/ModelPicks.h"
#include "tests/support/ScratchFiles.h"

namespace {

using testing_support::Outcome;
using testing_support::runModelhost;

// Points enough for the picked curve, on a falling line, written with the
// given separator, decimal mark, header and row layout: the row holds t, y
// and sigma at positions tAt, yAt, sigmaAt among width fields (others "9").
std::string curveFile(const std::string& header, char separator, bool decimalComma, int width, int tAt, int yAt,
                      int sigmaAt) {
  std::string text = header.empty() ? "" : header + "\n";
  const std::size_t n = testing_support::aCurve().parameters.size() + 2;
  for (std::size_t k = 0; k < n; ++k) {
    const std::string t = std::to_string(10 * k);
    std::string y = "0." + std::to_string(95 - 7 * k - (k * k) % 5);
    std::string sigma = k % 2 ? "0.25" : "0.5";
    if (decimalComma) y[1] = ',', sigma[1] = ',';
    for (int f = 1; f <= width; ++f) {
      if (f > 1) text += separator;
      text += f == tAt ? t : f == yAt ? y : f == sigmaAt ? sigma : "9";
    }
    text += "\n";
  }
  return text;
}

nlohmann::json fitJson(const std::vector<std::string>& extra, Outcome* run = nullptr) {
  std::vector<std::string> arguments{"fit", testing_support::aCurve().prefix, "--json"};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  const Outcome outcome = runModelhost(arguments);
  if (run) *run = outcome;
  EXPECT_NE(outcome.status, 2) << outcome.err;
  return outcome.status == 2 ? nlohmann::json() : nlohmann::json::parse(outcome.out);
}

TEST(DataOptions, EachFormFitsAsThePlainFileDoes) {
  const std::string plain = testing_support::writeFile("plain.csv", curveFile("t,y,sigma", ',', false, 3, 1, 2, 3));
  nlohmann::json expected = fitJson({"--data", plain});
  ASSERT_FALSE(expected.is_null());
  EXPECT_EQ(expected["data_columns"],
            nlohmann::json::parse(R"({"separator": "comma", "decimal_comma": false, "columns": {
              "t": {"header": "t", "position": 1}, "y": {"header": "y", "position": 2},
              "sigma": {"header": "sigma", "position": 3}}})"));
  expected.erase("data_source");
  expected.erase("data_columns");
  struct Form {
    std::string file;
    std::vector<std::string> options;
  };
  const std::vector<Form> forms{
      {curveFile("Time\tNote\tSignal\tErr", '\t', false, 4, 1, 3, 4), {"--columns", "t=time,y=signal,sigma=err"}},
      {curveFile("", ';', true, 4, 4, 2, 1), {"--columns", "t=4,y=2,sigma=1", "--decimal-comma"}},
      {curveFile("\"sigma\";\"y\";\"t\";", ';', true, 3, 3, 2, 1), {"--decimal-comma"}},
      {curveFile("", ' ', false, 3, 1, 2, 3), {"--no-header"}},
  };
  for (const Form& form : forms) {
    nlohmann::json got = fitJson([&] {
      std::vector<std::string> arguments{"--data", testing_support::writeFile("form.csv", form.file)};
      arguments.insert(arguments.end(), form.options.begin(), form.options.end());
      return arguments;
    }());
    ASSERT_FALSE(got.is_null()) << form.file;
    got.erase("data_source");
    got.erase("data_columns");
    EXPECT_EQ(got, expected) << form.file;
  }
}

TEST(DataOptions, TheReportsSayWhichColumnsWereRead) {
  const std::string file =
      testing_support::writeFile("own-names.csv", curveFile("time;note;signal;err", ';', true, 4, 1, 3, 4));
  const nlohmann::json json = fitJson({"--data", file, "--columns", "t=time,y=3,sigma=ERR", "--decimal-comma"});
  EXPECT_EQ(json["data_columns"],
            nlohmann::json::parse(R"({"separator": "semicolon", "decimal_comma": true, "columns": {
              "t": {"header": "time", "position": 1}, "y": {"header": "signal", "position": 3},
              "sigma": {"header": "err", "position": 4}}})"));
  const Outcome text =
      runModelhost({"fit", testing_support::aCurve().prefix, "--data", file, "--columns", "t=time,y=3,sigma=ERR",
                    "--decimal-comma"});
  EXPECT_NE(text.out.find("\ncolumns      t = 'time' (column 1), y = 'signal' (column 3), sigma = 'err' (column 4); "
                          "separated by semicolons, decimal comma\n"),
            std::string::npos)
      << text.out;
  // A plain file's report is as it was: no columns line.
  const Outcome plain = runModelhost({"fit", testing_support::aCurve().prefix, "--data",
                                      testing_support::writeFile("plain2.csv", curveFile("t,y", ',', false, 2, 1, 2, 0))});
  EXPECT_EQ(plain.out.find("columns"), std::string::npos);
  EXPECT_NE(plain.out.find("points\n\n"), std::string::npos) << plain.out;
}

TEST(DataOptions, TheBuiltInDataAreSaidReadToo) {
  const Outcome run = runModelhost({"fit", testing_support::aCurveWithData().prefix, "--json"});
  ASSERT_NE(run.status, 2) << run.err;
  const nlohmann::json json = nlohmann::json::parse(run.out);
  EXPECT_EQ(json["data_columns"]["columns"],
            nlohmann::json::parse(R"({"t": {"header": "t", "position": 1}, "y": {"header": "y", "position": 2}})"));
}

// Options take the numbers files take, blanks around them included: each
// with blanks prints what it prints without.
TEST(NumberRule, OptionsTakeBlanksAroundValuesAsFilesDo) {
  const std::string curve = testing_support::aCurve().prefix;
  const std::string parameter = testing_support::aCurve().parameters.front().name;
  const std::string surface = testing_support::aSurface().prefix;
  const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> pairs{
      {{"eval", curve, "--param", parameter + "= 1.5 ", "--t", " 1, 2 "},
       {"eval", curve, "--param", parameter + "=1.5", "--t", "1,2"}},
      {{"fit", curve, "--budget", " 10"}, {"fit", curve, "--budget", "10"}},
      {{"fit", curve, "--level", "0.9 ", "--lower", parameter + "=\t-100"},
       {"fit", curve, "--level", "0.9", "--lower", parameter + "=-100"}},
      {{"grid", surface, "--nx", " 3", "--ny", "2 ", "--x", " 0 : 1 "}, {"grid", surface, "--nx", "3", "--ny", "2", "--x", "0:1"}},
  };
  for (const auto& [blanks, none] : pairs) {
    const Outcome a = runModelhost(blanks), b = runModelhost(none);
    EXPECT_NE(a.status, 2) << a.err;
    EXPECT_EQ(a.status, b.status);
    EXPECT_EQ(a.out, b.out) << blanks[0] << " " << blanks[2];
    EXPECT_FALSE(a.out.empty());
  }
}

TEST(DataOptions, AbscissaeOnLinesEndedByCarriageReturnsAlone) {
  const std::string curve = testing_support::aCurve().prefix;
  const Outcome cr = runModelhost({"eval", curve, "--t-file", testing_support::writeFile("t-cr.txt", "t\r0\r 10 \r20")});
  const Outcome list = runModelhost({"eval", curve, "--t", "0,10,20"});
  EXPECT_EQ(cr.status, 0) << cr.err;
  EXPECT_EQ(cr.out, list.out);
}

TEST(DataOptions, ADecimalCommaIsRefusedByName) {
  const Outcome run = runModelhost({"fit", testing_support::aCurve().prefix, "--data",
                                    testing_support::writeFile("european.csv", curveFile("t;y", ';', true, 2, 1, 2, 0))});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("line 2: '0,95' looks like a decimal comma; use a decimal point, or a ';' file is read with "
                         "',' as decimal comma with --decimal-comma\n"),
            std::string::npos)
      << run.err;
}

}  // namespace
