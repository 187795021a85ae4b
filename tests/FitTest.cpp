// modelhost fit and minima in-process: the published minima and starting
// sums of squares of the test collection, recovery of known parameters,
// bad data files, non-finite residuals and plots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tests/InProcessModelhost.h"
#include "tests/ModuleUnderTest.h"

namespace {

namespace fs = std::filesystem;

using testing_support::Outcome;
using testing_support::runModelhost;

// Binary mode keeps the bytes as given, which the tests with byte order marks and exact line
// counts need. The temporary stream is destroyed at the end of its statement, so the file is
// flushed and closed before the path is returned.
std::string writeFile(const std::string& name, const std::string& content) {
  const std::string path = testing_support::scratchFilePath(name);
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

// Puts "fit" in front of the caller's arguments and "--json" behind them, then parses standard
// output. It expects nothing on the error stream but drops the exit status, so tests that check
// the status call runModelhost themselves. Output that is not JSON makes parse throw, which fails
// the test.
nlohmann::json fitJson(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "fit");
  arguments.push_back("--json");
  const Outcome run = runModelhost(arguments);
  EXPECT_EQ(run.err, "");
  return nlohmann::json::parse(run.out);
}

// The tolerance is relative: for a published 5.46489e-5 the difference must stay below about
// 5.5e-10. The comparison is strict, so a published value of 0 could never agree.
bool agreeToFiveDigits(double value, double published) {
  return std::fabs(value - published) < 1e-5 * std::fabs(published);
}

// One expected fit. The model string is both the command-line argument and the test's name suffix,
// so it must keep to characters GoogleTest accepts in names.
struct Published {
  const char* model;
  double initialSumOfSquares;  // at the standard start
  double minimum;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const Published& p, std::ostream* os) { *os << p.model; }

class PublishedFit : public testing::TestWithParam<Published> {};

// The report gives norms while the table gives sums of squares, so both norms are squared before
// comparison. The verdict is asserted first, with the whole report as the message, because the
// later numbers mean little without a minimum.
TEST_P(PublishedFit, ReachesThePublishedMinimumFromTheStandardStart) {
  const nlohmann::json report = fitJson({GetParam().model});
  ASSERT_EQ(report["verdict"], "minimum") << report.dump();
  EXPECT_EQ(report["converged"], true);
  const double initial = report["initial_norm"].get<double>();
  const double final = report["final_norm"].get<double>();
  EXPECT_TRUE(agreeToFiveDigits(initial * initial, GetParam().initialSumOfSquares))
      << initial * initial;
  EXPECT_TRUE(agreeToFiveDigits(final * final, GetParam().minimum)) << final * final;
  // Exact equality holds only while the report forms the sum as this same product and the JSON
  // digits restore the same doubles.
  EXPECT_EQ(report["sum_of_squares"].get<double>(), final * final);
  EXPECT_GT(report["evaluations"].get<int>(), 1);
  EXPECT_LE(report["evaluations"].get<int>(), report["budget"].get<int>());
}

// Moré, Garbow and Hillstrom's table: f at x0 and the minimum found.
INSTANTIATE_TEST_SUITE_P(Curves, PublishedFit,
                         testing::Values(Published{"osborne1", 0.879026, 5.46489e-5},
                                         Published{"osborne2", 2.09342, 4.01377e-2},
                                         Published{"bard", 41.6817, 8.21487e-3}),
                         [](const testing::TestParamInfo<Published>& info) {
                           return std::string(info.param.model);
                         });

TEST(Fit, JsonCarriesEveryField) {
  const nlohmann::json report = fitJson({"Bard", "--param", "x1=0.5"});
  EXPECT_EQ(report["model"], "Bard");
  // The JSON library keeps floats and integers apart, so these three must be written as
  // floating-point numbers even when their value is whole, and the next three without a fraction.
  for (const char* field : {"initial_norm", "final_norm", "sum_of_squares"}) {
    EXPECT_TRUE(report[field].is_number_float()) << field;
  }
  for (const char* field : {"evaluations", "budget", "status"}) {
    EXPECT_TRUE(report[field].is_number_integer()) << field;
  }
  EXPECT_EQ(report["budget"], 6000);  // three parameters
  EXPECT_EQ(report["converged"], true);
  EXPECT_EQ(report["verdict"], "minimum");
  EXPECT_TRUE(report["message"].is_string());
  // The start has to show the merged values: x1 from the option, x2 and x3 still at their default
  // of 1.
  EXPECT_EQ(report["start"], (nlohmann::json{{"x1", 0.5}, {"x2", 1.0}, {"x3", 1.0}}));
  ASSERT_EQ(report["parameters"].size(), 3u);
  EXPECT_NEAR(report["parameters"]["x1"].get<double>(), 0.0824106, 1e-6);
  EXPECT_NEAR(report["parameters"]["x2"].get<double>(), 1.13304, 1e-5);
  EXPECT_NEAR(report["parameters"]["x3"].get<double>(), 2.34370, 1e-5);
}

// A round trip through two commands: eval writes the data and fit reads it back. Since the data
// comes from the model itself, a perfect fit exists and the final norm can be held to rounding
// level, below 1e-10.
TEST(Fit, RecoversKnownParametersFromSyntheticData) {
  // The module's own values at known parameters (modelhost eval prints them
  // in the t,y form fit reads), fitted from the standard start.
  const Outcome data = runModelhost({"eval", "osborne1", "--param", "x1=0.4", "--param", "x2=2",
                                     "--param", "x3=-1.5", "--param", "x4=0.013", "--param",
                                     "x5=0.025"});
  ASSERT_EQ(data.status, 0) << data.err;
  const std::string path = writeFile("synthetic.csv", data.out);
  const nlohmann::json report = fitJson({"osborne1", "--data", path});
  ASSERT_EQ(report["converged"], true) << report.dump();
  const std::map<std::string, double> truth{
      {"x1", 0.4}, {"x2", 2}, {"x3", -1.5}, {"x4", 0.013}, {"x5", 0.025}};
  for (const auto& [name, value] : truth) {
    // The bound scales with the size of each parameter, and fabs keeps it positive for x3 = -1.5,
    // where it is 1.5e-6.
    EXPECT_NEAR(report["parameters"][name].get<double>(), value, 1e-6 * std::fabs(value)) << name;
  }
  EXPECT_LT(report["final_norm"].get<double>(), 1e-10);
}

// The largest double is about e^709.8, so 100·t exceeds the limit just past t = 7.09. The run
// still prints a JSON report but exits with 1, the status of a run that did its work without
// reaching a fit; bad input exits with 2 instead.
TEST(Fit, OverflowingStartIsReportedNotFitted) {
  // x4 = -100 makes e^(100·t) overflow at the first t > 7.
  const Outcome run = runModelhost({"fit", "osborne1", "--param", "x4=-100", "--json"});
  EXPECT_EQ(run.status, 1);
  const nlohmann::json report = nlohmann::json::parse(run.out);
  EXPECT_EQ(report["verdict"], "non_finite_start");
  EXPECT_EQ(report["converged"], false);
  EXPECT_NE(report["message"].get<std::string>().find("infinite or NaN"), std::string::npos);
}

// osborne1 has n = 5 parameters, so the closing work may add 2·5 + 1 = 11 evaluations, for a limit
// of 51 in all. The reported budget stays at the 40 that was asked for, and the message has to
// name the option that raises it.
TEST(Fit, BudgetOptionLimitsTheEvaluations) {
  const Outcome run = runModelhost({"fit", "osborne1", "--budget", "40", "--json"});
  EXPECT_EQ(run.status, 1);
  const nlohmann::json report = nlohmann::json::parse(run.out);
  EXPECT_EQ(report["verdict"], "budget");
  EXPECT_EQ(report["budget"], 40);
  // The budget, then the final evaluation and the closing Jacobian (2n + 1).
  EXPECT_LE(report["evaluations"].get<int>(), 40 + 11);
  EXPECT_NE(report["message"].get<std::string>().find("--budget"), std::string::npos);
}

// The centres x9 to x11 are placed far out, so the three peaks vanish at small t: at t = 0 the
// first exponent is -30·20² = -12000, and e raised to that is 0 in a double. Changing a peak's
// height, width or centre then changes no residual, and the solver has no reason to move it. That
// leaves x1 and x5, the two parameters missing from the list. The spacing inside the searched
// string is part of the check.
TEST(Fit, TextReportEndsWithTheVerdict) {
  const Outcome run = runModelhost({"fit", "osborne2", "--param", "x6=30", "--param", "x7=50",
                                    "--param", "x8=70", "--param", "x9=20", "--param", "x10=45",
                                    "--param", "x11=55"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("verdict      frozen: not a minimum: x2, x3, x4, x6, x7, x8, x9, x10, x11 "
                         "never moved"),
            std::string::npos)
      << run.out;
}

// Exit status 0 means that the rows came out as expected, not that each one reached a minimum;
// some starts are expected to end frozen or as a runaway.
TEST(Minima, EveryRowAsExpectedAndExitZero) {
  const Outcome run = runModelhost({"minima"});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  std::istringstream lines(run.out);
  std::string line;
  int asExpected = 0;
  while (std::getline(lines, line)) {
    // Counts the lines whose last column is "yes". The size test comes first because size() - 4
    // would wrap to a huge position on a shorter line and make substr throw.
    if (line.size() > 4 && line.substr(line.size() - 4) == " yes") ++asExpected;
  }
  EXPECT_EQ(asExpected, 10) << run.out;
  for (const char* shown : {"5.4648946975e-05", "4.01377e-02", "8.21487e-03", "1.74286e+01",
                            "NIST MGH17 start 1", "100 x0"}) {
    EXPECT_NE(run.out.find(shown), std::string::npos) << shown;
  }
}

// The same ten runs as in the text table, checked field by field: four starts for Osb1 and three
// each for Osb2 and Bard.
TEST(Minima, JsonRowsCarryStartValueVerdictAndExpectation) {
  const Outcome run = runModelhost({"minima", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json rows = nlohmann::json::parse(run.out);
  // Must be an ASSERT: the loop below runs to rows.size() and indexes the ten-element expected
  // table with the same k.
  ASSERT_EQ(rows.size(), 10u);
  struct Row {
    const char* model;
    const char* start;
    double first;  // the start's first value
    const char* verdict;
  };
  // The scaled starts multiply x0, so the first value shows which start was used: 0.5, 5 and 50
  // for Osb1. The NIST start also begins with 50, so there the label tells the two rows apart.
  const Row expected[] = {{"Osb1", "x0", 0.5, "minimum"},
                          {"Osb1", "NIST MGH17 start 1", 50, "minimum"},
                          {"Osb1", "10 x0", 5, "minimum"},
                          {"Osb1", "100 x0", 50, "minimum"},
                          {"Osb2", "x0", 1.3, "minimum"},
                          {"Osb2", "10 x0", 13, "frozen"},
                          {"Osb2", "100 x0", 130, "frozen"},
                          {"Bard", "x0", 1, "minimum"},
                          {"Bard", "10 x0", 10, "runaway"},
                          {"Bard", "100 x0", 100, "runaway"}};
  for (std::size_t k = 0; k < rows.size(); ++k) {
    EXPECT_EQ(rows[k]["model"], expected[k].model) << k;
    EXPECT_EQ(rows[k]["start"], expected[k].start) << k;
    EXPECT_EQ(rows[k]["start_values"][0].get<double>(), expected[k].first) << k;
    EXPECT_EQ(rows[k]["verdict"], expected[k].verdict) << k;
    // The row carries its own expectation, which must match this table too; otherwise as_expected
    // could be true for a wrong pair of verdicts.
    EXPECT_EQ(rows[k]["expected"], expected[k].verdict) << k;
    EXPECT_EQ(rows[k]["as_expected"], true) << k;
  }
  EXPECT_EQ(rows[1]["published"].get<double>(), 5.4648946975e-05);
  // An absolute 1e-15 on 5.46e-5 is about 2e-11 relative, in keeping with the eleven published
  // digits.
  EXPECT_NEAR(rows[1]["sum_of_squares"].get<double>(), 5.4648946975e-05, 1e-15);
  // Bard from 100 x0 approaches the sum of squares about the data's mean.
  EXPECT_NEAR(rows[9]["sum_of_squares"].get<double>(), 17.4286933, 1e-5 * 17.4286933);
}

// A module that cannot be loaded counts as bad input: status 2, nothing on standard output, and
// the path named in the message. The path appearing there also shows that the option was not
// ignored.
TEST(Minima, ModuleOptionLoadsTheGivenModule) {
  const Outcome run = runModelhost({"minima", "--module", "/nonexistent/libtestmodels.so"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("/nonexistent/libtestmodels.so"), std::string::npos) << run.err;
}

// Plots and the bad-input cases (POSIX paths, a plot beside every run) are
// for the build that draws plots; the Windows build refuses --plot, which
// the program's own tests check.
#if !defined(_WIN32)

bool haveGnuplot() {
  // Splits PATH at colons and looks for a file named gnuplot in each directory. Empty entries are
  // skipped, and existence is all that is checked, not whether the file can be run. An unset PATH
  // counts as not found.
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::istringstream directories(path);
  for (std::string directory; std::getline(directories, directory, ':');) {
    if (!directory.empty() && fs::exists(fs::path(directory) / "gnuplot")) return true;
  }
  return false;
}

// Files in the plot's directory other than the ones expected.
std::vector<std::string> leftovers(const fs::path& directory) {
  // Lists each entry, the expected plot included, so callers compare against the complete
  // contents. The iterator gives no particular order; a caller expecting more than one name has to
  // sort first.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// Changes the environment of the test process itself, which modelhost shares because it runs
// in-process. The caller has to put the old value back.
void setPath(const std::string& value) { setenv("PATH", value.c_str(), 1); }

// create_directories keeps the contents of a directory that already exists, so nothing is emptied
// here. Tests use distinct names and remove their directory at the end.
fs::path freshDirectory(const std::string& name) {
  const fs::path directory = testing_support::scratchFilePath(name);
  fs::create_directories(directory);
  return directory;
}

// Comparing the whole directory, rather than checking that the plot exists, also catches temporary
// files left beside it. Finding the closing tag shows that the image was written to its end.
TEST(Plot, FitWritesTheSvgAndNothingElse) {
  if (!haveGnuplot()) GTEST_SKIP() << "gnuplot is not installed (apt-get install gnuplot-nox)";
  const fs::path directory = freshDirectory("plot-fit");
  const fs::path plot = directory / "fit.svg";
  const Outcome run = runModelhost({"fit", "osborne2", "--plot", plot.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  std::ifstream file(plot);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string svg((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  EXPECT_EQ(leftovers(directory), std::vector<std::string>{"fit.svg"});
  fs::remove_all(directory);
}

TEST(Plot, GridWritesAHeatMapPng) {
  if (!haveGnuplot()) GTEST_SKIP() << "gnuplot is not installed (apt-get install gnuplot-nox)";
  const fs::path directory = freshDirectory("plot-grid");
  // The upper-case extension is deliberate: the format must be recognised whatever the case, and
  // the file name kept as typed.
  const fs::path plot = directory / "grid.PNG";
  const Outcome run = runModelhost({"grid", "test3d2", "--plot", plot.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  std::ifstream file(plot, std::ios::binary);
  char magic[4] = {};
  file.read(magic, 4);
  // A PNG file starts with one non-ASCII byte followed by the letters PNG, hence the offset of 1.
  // The buffer starts zeroed, so a file that is too short compares unequal.
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  EXPECT_EQ(leftovers(directory), std::vector<std::string>{"grid.PNG"});
  fs::remove_all(directory);
}

TEST(Plot, WithoutGnuplotSaysWhatToInstallAndLeavesNoFile) {
  const fs::path directory = freshDirectory("plot-missing");
  // Copied into a string before PATH changes, because setenv may invalidate the pointer getenv
  // returned.
  const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setPath(directory.string());
  const Outcome run = runModelhost({"fit", "bard", "--plot", (directory / "fit.svg").string()});
  // Restored before the first expectation, so that a failure cannot leave later tests without
  // their PATH.
  setPath(savedPath);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("apt-get install gnuplot-nox"), std::string::npos) << run.err;
  EXPECT_EQ(leftovers(directory), std::vector<std::string>{});
  fs::remove_all(directory);
}

// A directory holding a stand-in "gnuplot" that runs the given shell
// commands, to put first on PATH.
fs::path fakeGnuplot(const std::string& name, const std::string& commands) {
  // Tests may run this script with PATH holding nothing but its own directory, so the commands
  // must be shell built-ins or absolute paths. The caller removes the directory.
  const fs::path directory = freshDirectory(name);
  const fs::path program = directory / "gnuplot";
  std::ofstream(program) << "#!/bin/sh\n" << commands << "\n";
  fs::permissions(program, fs::perms::owner_all);
  return directory;
}

// Runs modelhost with PATH set to path only.
Outcome runWithPath(const std::string& path, const std::vector<std::string>& arguments) {
  // PATH is replaced, not extended, so a gnuplot installed on the machine cannot be picked up
  // instead. It is restored before the outcome is returned, and callers may check it freely.
  const std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", path.c_str(), 1);
  const Outcome run = runModelhost(arguments);
  setenv("PATH", saved.c_str(), 1);
  return run;
}

TEST(Plot, WithoutGnuplotRefusedBeforeAnyWork) {
  // Found out before the module is even loaded: a missing module would
  // otherwise be the complaint.
  const fs::path directory = freshDirectory("plot-first");
  const Outcome run = runWithPath(directory.string(), {"fit", "bard", "--module", "/nonexistent/module.so",
                                                       "--plot", (directory / "fit.svg").string()});
  // The status tells the two complaints apart: a missing module gives 2, as the Minima test shows,
  // while a missing gnuplot gives 1.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("gnuplot not found"), std::string::npos) << run.err;
  EXPECT_EQ(leftovers(directory), std::vector<std::string>{});
  fs::remove_all(directory);
}

TEST(Plot, WhenGnuplotFailsItsMessageIsShownAndTheResultsKept) {
  const fs::path fake = fakeGnuplot("plot-fails", "echo 'set output ARG1' >&2\necho '          ^' >&2\n"
                                                  "printf 'line 2: cannot open \\033[31m file\\n' >&2\nexit 1");
  const fs::path directory = freshDirectory("plot-fails-here");
  const Outcome fit = runWithPath(fake.string(), {"fit", "bard", "--plot", (directory / "fit.svg").string()});
  EXPECT_EQ(fit.status, 1);
  EXPECT_NE(fit.out.find("status       1"), std::string::npos) << fit.out;
  EXPECT_EQ(fit.err, "modelhost: gnuplot failed: line 2: cannot open ?[31m file\n");
  const Outcome grid = runWithPath(fake.string(), {"grid", "paraboloid", "--plot", (directory / "g.png").string()});
  EXPECT_EQ(grid.status, 1);
  // The reference run has no --plot and uses the normal PATH; equal output shows that the failed
  // plot cost none of the grid's results.
  EXPECT_EQ(grid.out, runModelhost({"grid", "paraboloid"}).out);
  EXPECT_NE(grid.err.find("cannot open"), std::string::npos) << grid.err;
  EXPECT_EQ(leftovers(directory), std::vector<std::string>{});
  fs::remove_all(directory);
  fs::remove_all(fake);
}

// The lines of a file, as they are.
std::vector<std::string> fileLines(const fs::path& path) {
  // A blank line yields an empty string, which the block checks below depend on. A final newline
  // adds no extra entry, and a last line without one is still returned.
  std::ifstream file(path);
  std::vector<std::string> result;
  for (std::string line; std::getline(file, line);) result.push_back(line);
  return result;
}

TEST(Plot, GnuplotGetsTheNumbersAsDataAndTheTitleAsAnArgument) {
  // A stand-in gnuplot keeps what it was given: the data file (ARG2) and
  // the title (ARG3); it writes the plot (ARG1) so that modelhost succeeds.
  const fs::path fake = freshDirectory("plot-inputs");
  const fs::path data = fake / "data", title = fake / "title";
  std::ofstream(fake / "gnuplot") << "#!/bin/sh\n/bin/cp \"$4\" '" << data.string() << "'\nprintf '%s' \"$5\" > '"
                                  << title.string() << "'\necho plot > \"$3\"\n";
  fs::permissions(fake / "gnuplot", fs::perms::owner_all);
  const fs::path directory = freshDirectory("plot-inputs-here");

  // A 3 x 2 heat map: one block of three lines per row, rows apart by a
  // blank line, the same numbers as the CSV.
  const Outcome grid = runWithPath(fake.string(), {"grid", "paraboloid", "--nx", "3", "--ny", "2", "--x", "0:1",
                                                   "--plot", (directory / "g.svg").string()});
  ASSERT_EQ(grid.status, 0) << grid.err;
  // The default coefficients give z = x² + y², so the point (0.5, -1) yields 0.25 + 1 = 1.25. The
  // y range is not given and runs from -1 to 1.
  EXPECT_EQ(grid.out, "x,y,z\n0,-1,1\n0.5,-1,1.25\n1,-1,2\n0,1,1\n0.5,1,1.25\n1,1,2\n");
  // The trailing empty string is the blank line after the last row: each row is closed by one, not
  // just separated.
  EXPECT_EQ(fileLines(data), (std::vector<std::string>{"0 -1 1", "0.5 -1 1.25", "1 -1 2", "", "0 1 1",
                                                        "0.5 1 1.25", "1 1 2", ""}));
  EXPECT_EQ(fileLines(title), std::vector<std::string>{"Paraboloid on a 3 x 2 grid"});

  // A fit: the measured points, two blank lines, 401 points of the curve.
  // The title names the data file, shown as messages show it.
  const fs::path measured = directory / "m\x1b[1m.csv";
  std::ofstream(measured) << runModelhost({"eval", "bard"}).out;
  const Outcome fit = runWithPath(fake.string(), {"fit", "bard", "--data", measured.string(), "--plot",
                                                  (directory / "f.svg").string()});
  ASSERT_EQ(fit.status, 0) << fit.err;
  const auto lines = fileLines(data);
  // 15 + 2 + 401 = 418 lines: the points at 0 to 14, the blanks at 15 and 16, and the curve from
  // 17 to 417. The curve starts at the first abscissa, 1, and ends at the last, 15.
  ASSERT_EQ(lines.size(), 15u + 2 + 401);
  // eval used the default parameters, all 1, so at t = 1 the value is 1 / (15 + 1) + 1 = 1.0625.
  EXPECT_EQ(lines[0], "1 1.0625");
  EXPECT_EQ(lines[15], "");
  EXPECT_EQ(lines[16], "");
  EXPECT_EQ(lines[17].substr(0, 2), "1 ");
  EXPECT_EQ(lines.back().substr(0, 3), "15 ");
  // The file on disk has a real escape character in its name; the title shows a question mark in
  // its place.
  EXPECT_EQ(fileLines(title), std::vector<std::string>{"Bard fitted to '" + (directory / "m?[1m.csv").string() + "'"});
  fs::remove_all(fake);
  fs::remove_all(directory);
}

TEST(Plot, NoFileNameOrTitleTextBecomesGnuplotCommands) {
  // In a gnuplot string a backtick runs a command; in 'set output' a
  // leading '|' pipes into one; in a data file name a leading '<' reads
  // from one. None of that may happen with names from outside.
  if (!haveGnuplot()) GTEST_SKIP() << "gnuplot is not installed (apt-get install gnuplot-nox)";
  const fs::path directory = freshDirectory("plot-hostile");
  // The quotation mark would end a double-quoted gnuplot string, and each pair of backticks would
  // run touch. A command that did run would leave a new file behind for the directory listing to
  // reveal.
  const fs::path data = directory / "x`touch injected`\"`touch injected2`.csv";
  const Outcome synthetic = runModelhost({"eval", "bard"});
  std::ofstream(data) << synthetic.out;
  const fs::path piped = directory / "|touch injected3";
  fs::create_directories(piped);
  const std::string saved = fs::current_path().string();
  // The plot path must begin with the bar itself, which an absolute path cannot do, so the test
  // works from inside the directory. The change affects the whole process and is undone before the
  // first assertion.
  fs::current_path(directory);
  const Outcome run = runModelhost({"fit", "bard", "--data", data.string(), "--plot", "|touch injected3/fit.svg"});
  fs::current_path(saved);
  ASSERT_EQ(run.status, 0) << run.err;
  std::ifstream file(piped / "fit.svg");
  const std::string svg((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(svg.find("injected`"), std::string::npos) << "the title shows the name as it is";
  std::vector<std::string> names = leftovers(directory);
  // Sorted because directory order is unspecified; x comes before the bar in ASCII, which fixes
  // the order of the expected names.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{data.filename().string(), "|touch injected3"}));
  EXPECT_EQ(leftovers(piped), std::vector<std::string>{"fit.svg"});
  fs::remove_all(directory);
}

#endif  // !_WIN32

// The three bytes EF BB BF are the UTF-8 byte order mark, which must be skipped ahead of the
// header. A dash as the data name means standard input, supplied here as runModelhost's second
// argument.
TEST(Fit, DataWithAByteOrderMarkOrOnStandardInput) {
  const Outcome data = runModelhost({"eval", "bard", "--param", "x1=0.1", "--param", "x2=1.2", "--param", "x3=2.3"});
  ASSERT_EQ(data.status, 0) << data.err;
  const std::string path = writeFile("bom.csv", "\xEF\xBB\xBF" + data.out);
  const Outcome fromFile = runModelhost({"fit", "bard", "--data", path, "--json"});
  const Outcome fromInput = runModelhost({"fit", "bard", "--data", "-", "--json"}, "\xEF\xBB\xBF" + data.out);
  ASSERT_EQ(fromFile.status, 0) << fromFile.err;
  ASSERT_EQ(fromInput.status, 0) << fromInput.err;
  // The whole reports are compared, so the JSON must not depend on where the data came from.
  EXPECT_EQ(fromInput.out, fromFile.out);
  EXPECT_NEAR(nlohmann::json::parse(fromFile.out)["parameters"]["x3"].get<double>(), 2.3, 1e-9);
  const Outcome text = runModelhost({"fit", "bard", "--data", "-"}, data.out);
  EXPECT_NE(text.out.find("data         standard input, 15 points"), std::string::npos) << text.out;
}

#if !defined(_WIN32)

// One rejected run. Since empty data already means that path is used, two marker strings in data
// stand for contents awkward to write here: @empty@ for a file of no bytes and @bigline@ for a
// very long line. mentions is text the error message must contain.
struct BadFit {
  const char* name;
  std::string data;          // file content; empty: use path as given
  std::string path;          // when data is empty
  std::vector<std::string> extra;
  std::string mentions;
};

void PrintTo(const BadFit& b, std::ostream* os) { *os << b.name; }

class FitBadInput : public testing::TestWithParam<BadFit> {};

// Whatever the cause, bad input has to end with status 2, one line of error, nothing on standard
// output and no plot in the case's directory.
TEST_P(FitBadInput, OneLineStatusTwoNoOutputNoPlot) {
  const BadFit& bad = GetParam();
  const fs::path directory = freshDirectory(std::string("bad-") + bad.name);
  // Cases with content get a file inside their own directory; the others pass path unchanged, even
  // when it is empty.
  const std::string path = bad.data.empty() ? bad.path : (directory / "data.csv").string();
  if (bad.data == "@bigline@") {
    std::ofstream(path, std::ios::binary) << "t,y\n" << std::string(10 << 20, '5') << ",1\n";
  } else if (bad.data == "@empty@") {
    std::ofstream(path, std::ios::binary);
  } else if (!bad.data.empty()) {
    std::ofstream(path, std::ios::binary) << bad.data;
  }
  std::vector<std::string> arguments{"fit", "osborne1", "--data", path};
  // A plot is requested in each run, so its absence afterwards means something. Cases that bring
  // their own --plot keep it instead of getting a second one.
  if (std::find(bad.extra.begin(), bad.extra.end(), "--plot") == bad.extra.end()) {
    arguments.insert(arguments.end(), {"--plot", (directory / "fit.svg").string()});
  }
  arguments.insert(arguments.end(), bad.extra.begin(), bad.extra.end());
  const Outcome run = runModelhost(arguments);

  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  // Printing at most 500 characters keeps the test log short if the message ever repeats the huge
  // line; the size limit below rules that out for a passing run.
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err.substr(0, 500);
  EXPECT_LT(run.err.size(), 400u);
  EXPECT_NE(run.err.find(bad.mentions), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(directory / "fit.svg"));
  fs::remove_all(directory);
}

// Six points, one more than osborne1's five parameters, so the data is acceptable and a rejection
// must come from the option under test.
const std::string kGood = "t,y\n0,1\n10,0.9\n20,0.8\n30,0.7\n40,0.6\n50,0.5\n";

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
        BadFit{"FewerPointsThanParameters", "t,y\n0,1\n10,0.9\n20,0.8\n30,0.7\n", "", {}, "4 points"},
        BadFit{"BinaryFile", std::string("t,y\n0,1\0\n", 9), "", {}, "not a text file"},
        BadFit{"EmptyFile", "@empty@", "", {}, "no header"},
        BadFit{"HeaderOnly", "t,y\n", "", {}, "0 points"},
        BadFit{"TenMegabyteLine", "@bigline@", "", {}, "line 2"},
        BadFit{"PlotInMissingDirectory", kGood, "", {"--plot", "/nonexistent-directory/fit.svg"},
               "no directory"},
        BadFit{"PlotExtension", kGood, "", {"--plot", "fit.pdf"}, ".svg or .png"},
        BadFit{"PlotWithoutExtension", kGood, "", {"--plot", "fit"}, ".svg or .png"},
        BadFit{"UnknownParameter", kGood, "", {"--param", "x7=1"}, "x7"},
        BadFit{"EmptyDataName", "", "", {}, "--data"},
        BadFit{"EmptyPlotName", kGood, "", {"--plot", ""}, "--plot"},
        BadFit{"ByteOrderMarkInTheMiddle", "t,y\n0,1\n\xEF\xBB\xBF" "10,0.9\n", "", {}, "line 3"},
        BadFit{"PlotInUnwritableDirectory", kGood, "", {"--plot", "/sys/fit.svg"}, "cannot write in"}),
    [](const testing::TestParamInfo<BadFit>& info) { return std::string(info.param.name); });

#endif  // !_WIN32

}  // namespace
