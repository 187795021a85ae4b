// Plots drawn by gnuplot for modelhost fit and grid: the files written and
// nothing else, what gnuplot is given, gnuplot missing or failing, and no
// outside text read as gnuplot commands. (The Windows build refuses --plot
// without a gnuplot.exe on the PATH, which the program's own tests check;
// FitPicturesTest runs one there.)
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#if !defined(_WIN32)
#  include <sys/prctl.h>
#  include <sys/stat.h>
#  include <sys/wait.h>
#  include <unistd.h>
#endif

#include "host/ModuleLoader.h"

#include "tests/support/InProcessModelhost.h"
#include "tests/support/ModelPicks.h"
#include "tests/support/NumberText.h"
#include "tests/support/ReferenceOutput.h"
#include "tests/support/ScratchFiles.h"

namespace {

#if !defined(_WIN32)

namespace fs = std::filesystem;

using testing_support::aCurve;
using testing_support::aCurveWithData;
using testing_support::aSurface;
using testing_support::Outcome;
using testing_support::printedNumber;
using testing_support::runModelhost;
using testing_support::freshDirectory;
using testing_support::leftovers;

bool haveGnuplot() {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::istringstream directories(path);
  for (std::string directory; std::getline(directories, directory, ':');) {
    if (!directory.empty() && fs::exists(fs::path(directory) / "gnuplot")) return true;
  }
  return false;
}

// Files in the plot's directory other than the ones expected.

void setPath(const std::string& value) { setenv("PATH", value.c_str(), 1); }

TEST(Plot, FitWritesTheSvgAndNothingElse) {
  if (!haveGnuplot()) GTEST_SKIP() << "gnuplot is not installed (apt-get install gnuplot-nox)";
  const fs::path directory = freshDirectory("plot-fit");
  const fs::path plot = directory / "fit.svg";
  const Outcome run = runModelhost({"fit", aCurveWithData().alias, "--plot", plot.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  std::ifstream file(plot);
  const std::string svg((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  EXPECT_EQ(leftovers(directory), std::vector<std::string>{"fit.svg"});
  fs::remove_all(directory);
}

TEST(Plot, GridWritesAHeatMapPng) {
  if (!haveGnuplot()) GTEST_SKIP() << "gnuplot is not installed (apt-get install gnuplot-nox)";
  const fs::path directory = freshDirectory("plot-grid");
  const fs::path plot = directory / "grid.PNG";
  const Outcome run = runModelhost({"grid", aSurface().alias, "--plot", plot.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  std::ifstream file(plot, std::ios::binary);
  char magic[4] = {};
  file.read(magic, 4);
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  EXPECT_EQ(leftovers(directory), std::vector<std::string>{"grid.PNG"});
  fs::remove_all(directory);
}

TEST(Plot, WithoutGnuplotSaysWhatToInstallAndLeavesNoFile) {
  const fs::path directory = freshDirectory("plot-missing");
  const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setPath(directory.string());
  const Outcome run = runModelhost({"fit", aCurveWithData().alias, "--plot", (directory / "fit.svg").string()});
  setPath(savedPath);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("apt-get install gnuplot-nox"), std::string::npos) << run.err;
  EXPECT_EQ(leftovers(directory), std::vector<std::string>{});
  fs::remove_all(directory);
}

// A directory holding a stand-in "gnuplot" that runs the given shell
// commands, to put first on PATH.
fs::path fakeGnuplot(const std::string& name, const std::string& commands) {
  const fs::path directory = freshDirectory(name);
  const fs::path program = directory / "gnuplot";
  std::ofstream(program) << "#!/bin/sh\n" << commands << "\n";
  fs::permissions(program, fs::perms::owner_all);
  return directory;
}

// Runs modelhost with PATH set to path only.
Outcome runWithPath(const std::string& path, const std::vector<std::string>& arguments) {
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
  const Outcome run = runWithPath(directory.string(), {"fit", aCurveWithData().alias, "--module",
                                                       "/nonexistent/module.so", "--plot",
                                                       (directory / "fit.svg").string()});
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
  const Outcome fit =
      runWithPath(fake.string(), {"fit", aCurveWithData().alias, "--plot", (directory / "fit.svg").string()});
  EXPECT_EQ(fit.status, 1);
  EXPECT_NE(fit.out.find("\nverdict      minimum"), std::string::npos) << fit.out;
  EXPECT_EQ(fit.err, "modelhost: gnuplot failed: line 2: cannot open \\x1b[31m file\n");
  const Outcome grid = runWithPath(fake.string(), {"grid", aSurface().alias, "--plot", (directory / "g.png").string()});
  EXPECT_EQ(grid.status, 1);
  EXPECT_EQ(grid.out, runModelhost({"grid", aSurface().alias}).out);
  EXPECT_NE(grid.err.find("cannot open"), std::string::npos) << grid.err;
  EXPECT_EQ(leftovers(directory), std::vector<std::string>{});
  fs::remove_all(directory);
  fs::remove_all(fake);
}

// The lines of a file, as they are.
std::vector<std::string> fileLines(const fs::path& path) {
  std::ifstream file(path);
  std::vector<std::string> result;
  for (std::string line; std::getline(file, line);) result.push_back(line);
  return result;
}

// Data set k of a gnuplot data file: the lines between the k-th and the
// next pair of blank lines.
std::vector<std::string> dataSet(const std::vector<std::string>& lines, std::size_t k) {
  std::vector<std::string> set;
  std::size_t index = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty() && i + 1 < lines.size() && lines[i + 1].empty()) {
      ++index;
      ++i;
      continue;
    }
    if (index == k) set.push_back(lines[i]);
  }
  return set;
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
  // blank line, the same numbers as the CSV (the surface's values at its
  // standard coefficients, from its reference formula).
  const host::ModelSpec& heatMap = aSurface();
  const Outcome grid = runWithPath(fake.string(), {"grid", heatMap.alias, "--nx", "3", "--ny", "2", "--x", "0:1",
                                                   "--plot", (directory / "g.svg").string()});
  ASSERT_EQ(grid.status, 0) << grid.err;
  EXPECT_EQ(grid.out, testing_support::referenceGridOutput(heatMap, host::startValues(heatMap),
                                                           {.nx = 3, .ny = 2, .xStart = 0, .xEnd = 1}));
  std::vector<std::string> blocks;
  for (const double y : {-1.0, 1.0}) {
    for (const double x : {0.0, 0.5, 1.0}) {
      const double z = testing_support::referenceValue(heatMap, host::startValues(heatMap), x, y);
      blocks.push_back(printedNumber(x) + " " + printedNumber(y) + " " + printedNumber(z));
    }
    blocks.push_back("");
  }
  EXPECT_EQ(fileLines(data), blocks);
  EXPECT_EQ(blocks[1].rfind("0.5 -1 ", 0), 0u);
  EXPECT_EQ(fileLines(title), std::vector<std::string>{heatMap.prefix + " on a 3 x 2 grid"});

  // A fit: the measured points, two blank lines, 401 points of the curve,
  // two blank lines, the residuals at the measured points. The title names
  // the data file, shown as messages show it. The points are the curve's
  // own at its published abscissae.
  const host::ModelSpec& curve = aCurve();
  const std::size_t measuredPoints = curve.abscissae.size();
  const std::string first = printedNumber(curve.abscissae.front()), last = printedNumber(curve.abscissae.back());
  const fs::path measured = directory / "m\x1b[1m.csv";
  std::ofstream(measured) << runModelhost({"eval", curve.alias}).out;
  const Outcome fit = runWithPath(fake.string(), {"fit", curve.alias, "--data", measured.string(), "--plot",
                                                  (directory / "f.svg").string()});
  ASSERT_EQ(fit.status, 0) << fit.err;
  const auto lines = fileLines(data);
  ASSERT_EQ(lines.size(), measuredPoints + 2 + 401 + 2 + measuredPoints);
  EXPECT_EQ(lines[0],
            first + " " + printedNumber(testing_support::referenceValue(curve, host::startValues(curve),
                                                                         curve.abscissae.front())));
  EXPECT_EQ(lines[measuredPoints], "");
  EXPECT_EQ(lines[measuredPoints + 1], "");
  EXPECT_EQ(lines[measuredPoints + 2].substr(0, first.size() + 1), first + " ");
  EXPECT_EQ(lines[measuredPoints + 2 + 400].substr(0, last.size() + 1), last + " ");
  EXPECT_EQ(lines[measuredPoints + 2 + 401], "");
  EXPECT_EQ(lines[measuredPoints + 2 + 402], "");
  EXPECT_EQ(lines[measuredPoints + 2 + 403].substr(0, first.size() + 1), first + " ");
  EXPECT_EQ(lines.back().substr(0, last.size() + 1), last + " ");
  EXPECT_EQ(fileLines(title),
            std::vector<std::string>{curve.prefix + " fitted to '" + (directory / "m\\x1b[1m.csv").string() + "'"});

  // A surface fit: each measured point with its residual, and a title
  // naming the data. Seven points of a surface with a fit case at the
  // coefficients of its exact minimum, fitted exactly from the standard
  // start (with the case's arguments, which fix what the points cannot
  // determine).
  const testing_support::ModelExpectations* fitCase = nullptr;
  for (const testing_support::ModelExpectations& model : testing_support::modelExpectations()) {
    if (!fitCase && model.surfaceFit && model.exactMinimum) fitCase = &model;
  }
  ASSERT_NE(fitCase, nullptr) << "no surface's expectations have a fit case";
  const host::ModelSpec& fitted = *host::findModel(fitCase->prefix);
  std::vector<double> exact;
  for (long double c : fitCase->exactMinimum->parameters) exact.push_back(static_cast<double>(c));
  const double xy[][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}, {2, 2}};
  std::string csv = "x,y,z\n";
  for (const auto& [x, y] : xy) {
    csv += printedNumber(x) + "," + printedNumber(y) + "," +
           testing_support::numberArgument(testing_support::referenceValue(fitted, exact, x, y)) + "\n";
  }
  const fs::path points = directory / "s.csv";
  std::ofstream(points) << csv;
  std::vector<std::string> arguments{"fit", fitted.alias, "--data", points.string(), "--plot",
                                     (directory / "s.svg").string()};
  arguments.insert(arguments.end(), fitCase->surfaceFit->arguments.begin(), fitCase->surfaceFit->arguments.end());
  const Outcome surface = runWithPath(fake.string(), arguments);
  ASSERT_EQ(surface.status, 0) << surface.err << surface.out;
  const auto rows = dataSet(fileLines(data), 0);
  ASSERT_EQ(rows.size(), 7u);
  const std::string point = "1 1 " + printedNumber(testing_support::referenceValue(fitted, exact, 1, 1)) + " ";
  EXPECT_EQ(rows[3].substr(0, point.size()), point);
  EXPECT_LT(std::fabs(std::stod(rows[3].substr(point.size()))), 1e-12) << rows[3];
  EXPECT_EQ(fileLines(title), std::vector<std::string>{fitted.prefix + " fitted to '" + points.string() + "'"});
  fs::remove_all(fake);
  fs::remove_all(directory);
}

TEST(Plot, ASurfaceFitsPlotHoldsEveryPointWithItsResidual) {
  // The generated points of a surface's fit case, which no surface fits
  // exactly and whose residuals take both signs: each row of the plot's
  // data is the point as read (x, y, z) and z minus the surface at the
  // fitted coefficients (from the same fit's report, through the
  // reference formula).
  const fs::path fake = freshDirectory("plot-residuals");
  const fs::path data = fake / "data";
  std::ofstream(fake / "gnuplot") << "#!/bin/sh\n/bin/cp \"$4\" '" << data.string() << "'\necho plot > \"$3\"\n";
  fs::permissions(fake / "gnuplot", fs::perms::owner_all);
  const fs::path directory = freshDirectory("plot-residuals-here");
  const testing_support::ModelExpectations* fitCase = nullptr;
  for (const testing_support::ModelExpectations& model : testing_support::modelExpectations()) {
    if (!fitCase && model.surfaceFit) fitCase = &model;
  }
  ASSERT_NE(fitCase, nullptr) << "no surface's expectations have a fit case";
  const host::ModelSpec& fitted = *host::findModel(fitCase->prefix);
  const std::string points = std::string(TESTMODELS_SURFACE_DATA) + "/" + fitCase->surfaceFit->dataFile;
  std::vector<std::string> arguments{"fit", fitted.alias, "--data", points};
  arguments.insert(arguments.end(), fitCase->surfaceFit->arguments.begin(), fitCase->surfaceFit->arguments.end());
  std::vector<std::string> json = arguments;
  json.push_back("--json");
  arguments.insert(arguments.end(), {"--plot", (directory / "r.svg").string()});
  const Outcome report = runModelhost(json);
  ASSERT_EQ(report.status, 0) << report.err;
  const nlohmann::json parsed = nlohmann::json::parse(report.out);
  std::vector<double> coefficients;
  for (const host::ParameterSpec& parameter : fitted.parameters) {
    coefficients.push_back(parsed["parameters"][parameter.name].get<double>());
  }
  const Outcome plotted = runWithPath(fake.string(), arguments);
  ASSERT_EQ(plotted.status, 0) << plotted.err;

  const std::vector<std::string> csv = fileLines(points), rows = dataSet(fileLines(data), 0);
  ASSERT_EQ(rows.size(), csv.size() - 1);  // (the CSV has its header)
  int positive = 0, negative = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    double x, y, z, residual;
    ASSERT_EQ(std::sscanf(csv[i + 1].c_str(), "%lf,%lf,%lf", &x, &y, &z), 3) << csv[i + 1];
    std::istringstream row(rows[i]);
    double px, py, pz;
    ASSERT_TRUE(row >> px >> py >> pz >> residual) << rows[i];
    EXPECT_EQ(px, x) << "row " << i;
    EXPECT_EQ(py, y) << "row " << i;
    EXPECT_EQ(pz, z) << "row " << i;
    const double expected = z - testing_support::referenceValue(fitted, coefficients, x, y);
    EXPECT_NEAR(residual, expected, 1e-12 * std::fabs(z) + 1e-300) << "row " << i;
    EXPECT_EQ(residual > 0, expected > 0) << "row " << i << ": " << residual << " against " << expected;
    positive += residual > 0;
    negative += residual < 0;
  }
  EXPECT_GT(positive, 0);
  EXPECT_GT(negative, 0);
  fs::remove_all(fake);
  fs::remove_all(directory);
}

TEST(Plot, NoFileNameOrTitleTextBecomesGnuplotCommands) {
  // In a gnuplot string a backtick runs a command; in 'set output' a
  // leading '|' pipes into one; in a data file name a leading '<' reads
  // from one. None of that may happen with names from outside.
  if (!haveGnuplot()) GTEST_SKIP() << "gnuplot is not installed (apt-get install gnuplot-nox)";
  const fs::path directory = freshDirectory("plot-hostile");
  const fs::path data = directory / "x`touch injected`\"`touch injected2`.csv";
  const Outcome synthetic = runModelhost({"eval", aCurve().alias});
  std::ofstream(data) << synthetic.out;
  const fs::path piped = directory / "|touch injected3";
  fs::create_directories(piped);
  const std::string saved = fs::current_path().string();
  fs::current_path(directory);
  const Outcome run =
      runModelhost({"fit", aCurve().alias, "--data", data.string(), "--plot", "|touch injected3/fit.svg"});
  fs::current_path(saved);
  ASSERT_EQ(run.status, 0) << run.err;
  std::ifstream file(piped / "fit.svg");
  const std::string svg((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(svg.find("injected`"), std::string::npos) << "the title shows the name as it is";
  std::vector<std::string> names = leftovers(directory);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{data.filename().string(), "|touch injected3"}));
  EXPECT_EQ(leftovers(piped), std::vector<std::string>{"fit.svg"});
  fs::remove_all(directory);
}


// The whole of a file.
std::string fileText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// A stand-in gnuplot that writes "plot" as the plot, for tests of where it
// goes; any user may run it.
fs::path plottingGnuplot(const std::string& name) {
  const fs::path made = fakeGnuplot(name, "echo plot > \"$3\"");
  const auto everyone = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(made, everyone);
  fs::permissions(made / "gnuplot", everyone);
  return made;
}

TEST(Plot, ThroughASymbolicLinkTheFileItNamesIsWritten) {
  // The link stays a link; the file it names (existing or not yet) is the
  // plot.
  const fs::path directory = freshDirectory("plot-link");
  const fs::path gnuplot = plottingGnuplot("plot-link-gnuplot");
  std::ofstream(directory / "real.svg") << "old\n";
  fs::create_symlink("real.svg", directory / "link.svg");
  fs::create_symlink("new.svg", directory / "dangling.svg");
  for (const char* name : {"link.svg", "dangling.svg"}) {
    const Outcome run = runWithPath(gnuplot.string(),
                                    {"grid", aSurface().alias, "--nx", "2", "--ny", "2", "--plot",
                                     (directory / name).string()});
    EXPECT_EQ(run.status, 0) << name << ": " << run.err;
    EXPECT_TRUE(fs::is_symlink(directory / name)) << name;
  }
  EXPECT_EQ(fileText(directory / "real.svg"), "plot\n");
  EXPECT_EQ(fileText(directory / "new.svg"), "plot\n");
  std::vector<std::string> names = leftovers(directory);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"dangling.svg", "link.svg", "new.svg", "real.svg"}));
  fs::remove_all(directory);
  fs::remove_all(gnuplot);
}

TEST(Plot, FileNamesUpToTheLongestAllowedAndJustTheExtension) {
  // The temporary files beside the target have names of their own; the
  // target's may still be as long as a name can be (255 bytes), or be
  // nothing but ".svg".
  const fs::path directory = freshDirectory("plot-names");
  const fs::path gnuplot = plottingGnuplot("plot-names-gnuplot");
  for (const std::string& name : {std::string(235, 'n') + ".svg", std::string(251, 'n') + ".png", std::string(".svg")}) {
    const Outcome run = runWithPath(gnuplot.string(),
                                    {"grid", aSurface().alias, "--nx", "2", "--ny", "2", "--plot",
                                     (directory / name).string()});
    EXPECT_EQ(run.status, 0) << name.size() << " bytes: " << run.err;
    EXPECT_EQ(fileText(directory / name), "plot\n") << name.size() << " bytes";
    EXPECT_EQ(leftovers(directory), std::vector<std::string>{name});
    fs::remove(directory / name);
  }
  fs::remove_all(directory);
  fs::remove_all(gnuplot);
}

TEST(Plot, AnotherUsersFileInAStickyDirectoryIsRefusedBeforeTheWork) {
  // In a directory with the sticky bit (like /tmp) only a file's owner may
  // replace it. Run as another user, on a file root owns.
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to make a file that belongs to another user";
  // Under /tmp, which every user can reach: the build's own folder may sit
  // where the other user cannot (a private temporary clone).
  char made[] = "/tmp/testmodels-sticky-XXXXXX";
  ASSERT_NE(mkdtemp(made), nullptr);
  const fs::path directory = made;
  chmod(directory.c_str(), 01777);
  const fs::path target = directory / "theirs.png";
  std::ofstream(target) << "root's\n";
  const std::string module = host::defaultModulePath();
  const fs::path gnuplot = directory.string() + "-gnuplot";
  fs::create_directories(gnuplot);
  std::ofstream(gnuplot / "gnuplot") << "#!/bin/sh\necho plot > \"$3\"\n";
  for (const fs::path& path : {gnuplot, gnuplot / "gnuplot"}) {
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  }

  const std::string surface = aSurface().alias;
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(report[0]);
    const bool dropped = setgid(65534) == 0 && setuid(65534) == 0;
    prctl(PR_SET_DUMPABLE, 1);
    const Outcome run = dropped ? runWithPath(gnuplot.string(), {"grid", surface, "--module", module, "--plot", target.string()})
                                : Outcome{-1, "", "could not become user 65534"};
    const std::string text = std::to_string(run.status) + "\n" + std::to_string(run.out.size()) + "\n" + run.err;
    [[maybe_unused]] const ssize_t written = write(report[1], text.data(), text.size());
    _exit(0);
  }
  close(report[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = read(report[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(got));
  close(report[0]);
  int status = 0;
  waitpid(child, &status, 0);
  std::istringstream fields(text);
  int exitStatus = 0;
  std::size_t outputBytes = 0;
  std::string message;
  fields >> exitStatus >> outputBytes;
  std::getline(fields >> std::ws, message);
  EXPECT_EQ(exitStatus, 2) << message;
  EXPECT_EQ(outputBytes, 0u) << "the grid was computed and printed first";
  EXPECT_NE(message.find("belongs to another user"), std::string::npos) << message;
  EXPECT_EQ(fileText(target), "root's\n");
  EXPECT_EQ(leftovers(directory), std::vector<std::string>{"theirs.png"});
  fs::remove_all(directory);
  fs::remove_all(gnuplot);
}

TEST(Plot, TheKeyHidesNoDataPoint) {
  // A key inside the plot is drawn over whatever data lie in its corner:
  // it belongs outside the axes' box, for every fit.
  if (!haveGnuplot()) GTEST_SKIP() << "gnuplot is not installed (apt-get install gnuplot-nox)";
  const fs::path directory = freshDirectory("plot-key");
  const fs::path plot = directory / "fit.svg";
  const Outcome run = runModelhost({"fit", aCurveWithData().alias, "--plot", plot.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string svg = fileText(plot);
  // The axes' box: gnuplot's closed path through its four corners.
  const std::regex box(R"(d='M([0-9.]+),([0-9.]+) L([0-9.]+),([0-9.]+) L([0-9.]+),([0-9.]+) L([0-9.]+),([0-9.]+) L[0-9.]+,[0-9.]+ Z)");
  std::smatch corners;
  ASSERT_TRUE(std::regex_search(svg, corners, box)) << "no box in the plot";
  const double left = std::min(std::stod(corners[1]), std::stod(corners[5]));
  const double right = std::max(std::stod(corners[1]), std::stod(corners[5]));
  const double top = std::min(std::stod(corners[2]), std::stod(corners[4]));
  const double bottom = std::max(std::stod(corners[2]), std::stod(corners[4]));
  int keys = 0;
  for (const char* title : {"data", "fitted model"}) {
    const std::regex entry(std::string(R"(translate\(([0-9.]+),([0-9.]+)\)[^\n]*\n\s*<text><tspan[^>]*>)") + title + "<");
    std::smatch where;
    if (!std::regex_search(svg, where, entry)) continue;
    ++keys;
    const double x = std::stod(where[1]), y = std::stod(where[2]);
    EXPECT_FALSE(x > left && x < right && y > top && y < bottom)
        << "the key's '" << title << "' at " << x << "," << y << " is inside the box " << left << "-" << right << " x "
        << top << "-" << bottom;
  }
  EXPECT_EQ(keys, 2) << "no key found in the plot";
  fs::remove_all(directory);
}

#endif  // !_WIN32

}  // namespace
