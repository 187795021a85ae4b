// What a fit shows beside its report: the plot's panels (a stand-in
// gnuplot keeps the script and the data it was given), the confidence
// band against the reported covariance, the residuals' CSV against the
// fit's JSON and modelhost eval, each plot format through the real
// gnuplot, and --report. Expected values come from the models' reference
// formulas and the report's own covariance, never from the plot's code.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "host/ModelCatalog.h"
#include "tests/support/InProcessModelhost.h"
#include "tests/support/ModelPicks.h"
#include "tests/support/NumberText.h"
#include "tests/support/ReferenceOutput.h"
#include "tests/support/ScratchFiles.h"

namespace {

namespace fs = std::filesystem;

using testing_support::aCurveWithData;
using testing_support::freshDirectory;
using testing_support::leftovers;
using testing_support::numberArgument;
using testing_support::Outcome;
using testing_support::printedNumber;
using testing_support::runModelhost;

// Binary mode keeps every byte as written, which the PNG signature and the exact text comparisons
// rely on. A file that cannot be opened reads as an empty string, so a missing output shows up as
// a failed comparison in the test.
std::string fileText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Blank lines inside the text are kept, since dataSet counts them. A final newline adds no line:
// "a\nb\n" gives two.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) result.push_back(line);
  return result;
}

// Empty cells are dropped, so a run of separators counts as one: "1  2" split at spaces gives {1,
// 2}. In a CSV row an empty cell makes the result shorter, which is why the tests check a row's
// size before they index it.
std::vector<double> numbers(const std::string& line, char separator) {
  std::vector<double> values;
  std::istringstream in(line);
  for (std::string cell; std::getline(in, cell, separator);) {
    if (!cell.empty()) values.push_back(std::strtod(cell.c_str(), nullptr));
  }
  return values;
}

// Data set k of a gnuplot data file, each line's numbers; a blank line
// inside a set (a mesh's row end) is left out.
std::vector<std::vector<double>> dataSet(const std::string& text, std::size_t k) {
  const std::vector<std::string> all = lines(text);
  std::vector<std::vector<double>> set;
  std::size_t index = 0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i].empty()) {
      // Two blank lines in a row end a set, as gnuplot's index counts them. The lines "1 2", "",
      // "3 4", "", "", "5 6" give set 0 two rows and set 1 one row.
      if (i + 1 < all.size() && all[i + 1].empty()) {
        ++index;
        // Steps over the second blank line, so that the pair is counted once.
        ++i;
      }
      continue;
    }
    if (index == k) set.push_back(numbers(all[i], ' '));
  }
  return set;
}

// The curve's published abscissae with values off the curve at its start
// by ±1 % of their size, alternately, and a sigma per point that differs
// from point to point: a weighted fit whose residuals take both signs.
std::string weightedData(const host::ModelSpec& curve) {
  std::string csv = "t,y,sigma\n";
  const std::vector<double> start = host::startValues(curve);
  for (std::size_t i = 0; i < curve.abscissae.size(); ++i) {
    const double t = curve.abscissae[i], y = testing_support::referenceValue(curve, start, t);
    // The added 1e-3 keeps size, and with it sigma, above zero where the curve passes through
    // zero; the weighted residuals divide by sigma.
    const double size = std::fabs(y) + 1e-3;
    // Sigma cycles through 0.5 %, 1 % and 1.5 % of size. With the 1 % offset below, the first
    // three points lie -2, +1 and -0.67 sigmas off the curve, so a residual divided by the wrong
    // point's sigma cannot go unnoticed.
    const double sigma = size * (0.005 + 0.005 * static_cast<double>(i % 3));
    csv += printedNumber(t) + "," + printedNumber(y + (i % 2 ? 0.01 : -0.01) * size) + "," + printedNumber(sigma) + "\n";
  }
  return csv;
}

// Both members come from the same --json run. The report is kept whole because halfWidth needs its
// covariance and its quantile as well.
struct Fitted {
  nlohmann::json report;
  std::vector<double> parameters;  // in the model's order
};

// Repeats the fit with --json added to a copy of the arguments, so that the caller can reuse its
// own list for the plotting or CSV run. The two runs must get the same fit options, or the
// parameters returned here do not describe the other run.
Fitted fittedParameters(const host::ModelSpec& model, const std::vector<std::string>& arguments) {
  std::vector<std::string> json = arguments;
  json.push_back("--json");
  const Outcome run = runModelhost(json);
  // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions that return
  // void. After a failed run, parse throws on output that is not JSON, which ends the test too.
  EXPECT_EQ(run.status, 0) << run.err;
  Fitted fitted{nlohmann::json::parse(run.out), {}};
  for (const host::ParameterSpec& parameter : model.parameters) {
    fitted.parameters.push_back(fitted.report["parameters"][parameter.name].get<double>());
  }
  return fitted;
}

// The first surface whose expectations have a fit case: the surface, its
// points' file and the fit's arguments.
struct SurfaceFitCase {
  // A reference to the catalogue's own entry, not a copy: the entry has to outlive the case.
  const host::ModelSpec& surface;
  std::string points;
  std::vector<std::string> fit;
};

// Takes the first match in the order of the expectations. An empty result means that none has a
// surface fit, and the tests assert on it before they use the case.
std::optional<SurfaceFitCase> firstSurfaceFitCase() {
  for (const testing_support::ModelExpectations& model : testing_support::modelExpectations()) {
    if (!model.surfaceFit) continue;
    const host::ModelSpec& surface = *host::findModel(model.prefix);
    std::string points = std::string(TESTMODELS_SURFACE_DATA) + "/" + model.surfaceFit->dataFile;
    // Copies points into the argument list, so this has to come before the return statement moves
    // points away.
    std::vector<std::string> fit{"fit", surface.alias, "--data", points};
    fit.insert(fit.end(), model.surfaceFit->arguments.begin(), model.surfaceFit->arguments.end());
    return SurfaceFitCase{surface, std::move(points), std::move(fit)};
  }
  return std::nullopt;
}

// The band's half-width at t from the report alone: the gradient of the
// reference formula by a Richardson-extrapolated central difference (steps
// h and h/2, another rule than the program's), gᵀ C g with the reported
// covariance, times the reported quantile.
double halfWidth(const host::ModelSpec& curve, const Fitted& fitted, double t) {
  const std::size_t n = fitted.parameters.size();
  std::vector<double> gradient(n, 0.0);
  for (std::size_t j = 0; j < n; ++j) {
    // A parameter whose variance is reported as null keeps a gradient of 0, and its null cells are
    // passed over in the sum below, so it adds nothing to the band.
    if (fitted.report["covariance"][j][j].is_null()) continue;
    const auto central = [&](double h) {
      std::vector<double> up = fitted.parameters, down = fitted.parameters;
      up[j] += h;
      down[j] -= h;
      // Divides by the distance between the two rounded points, not by 2h: adding h to a parameter
      // rounds, and the step really taken can differ slightly from h.
      return (testing_support::referenceValue(curve, up, t) - testing_support::referenceValue(curve, down, t)) /
             (up[j] - down[j]);
    };
    // The step is a thousandth of the parameter's size, or 1e-3 itself for a parameter of 0, where
    // a relative step would vanish and the quotient become 0/0. A parameter of 250 is moved by
    // 0.25 and then by 0.125.
    const double h = 1e-3 * (fitted.parameters[j] != 0 ? std::fabs(fitted.parameters[j]) : 1.0);
    // A central difference is off by about c h², so the one at h/2 is off by a quarter of that.
    // Four times the finer one minus the coarser one leaves 3 g, with the h² terms cancelled.
    gradient[j] = (4 * central(h / 2) - central(h)) / 3;
  }
  double variance = 0;
  for (std::size_t a = 0; a < n; ++a) {
    for (std::size_t b = 0; b < n; ++b) {
      const nlohmann::json& c = fitted.report["covariance"][a][b];
      if (!c.is_null()) variance += gradient[a] * c.get<double>() * gradient[b];
    }
  }
  // The quantile belongs to the level the fit was run with, so a --level among the arguments
  // widens or narrows the expected band as well.
  return fitted.report["intervals"]["wald"]["quantile"].get<double>() * std::sqrt(variance);
}

// Sets PATH for as long as it lives.
class PathSetTo {
 public:
  // Replaces the whole PATH instead of putting the directory in front, so no other gnuplot can be
  // found meanwhile. The old value is copied to a string first, because the pointer from getenv
  // may not survive the change. An unset PATH is kept as an empty one.
  explicit PathSetTo(const fs::path& directory) {
    const char* saved = std::getenv("PATH");
    saved_ = saved ? saved : "";
#if defined(_WIN32)
    _wputenv_s(L"PATH", directory.wstring().c_str());
#else
    setenv("PATH", directory.string().c_str(), 1);
#endif
  }
  ~PathSetTo() {
#if defined(_WIN32)
    _putenv_s("PATH", saved_.c_str());
#else
    setenv("PATH", saved_.c_str(), 1);
#endif
  }
  // A copy would restore the PATH a second time, perhaps while another object still has it set.
  PathSetTo(const PathSetTo&) = delete;
  PathSetTo& operator=(const PathSetTo&) = delete;

 private:
  std::string saved_;
};

// A stand-in gnuplot that keeps the script, the data and the three texts
// it is given, and writes "plot" as the plot: a shell script, on Windows
// a small program (FakeGnuplot.c), which shows that the Windows build runs
// a gnuplot.exe it finds on the PATH.
struct KeepingGnuplot {
  fs::path directory;
  // Argument 2 is the script, 3 the path the plot goes to, 4 the data file and 5 to 7 the texts.
  // The directory is emptied of use when the object dies, so its name must differ from that of the
  // test's own directory.
  explicit KeepingGnuplot(const std::string& name) : directory(freshDirectory(name)) {
#if defined(_WIN32)
    fs::copy_file(TESTMODELS_FAKE_GNUPLOT, directory / "gnuplot.exe");
#else
    // cp is called by its full path because run() leaves only this directory on the PATH; echo and
    // printf are built into the shell. The unnamed stream is closed at the end of the statement,
    // so the file is complete before anything executes it.
    std::ofstream(directory / "gnuplot") << "#!/bin/sh\n"
                                         << "/bin/cp \"$2\" '" << (directory / "script").string() << "'\n"
                                         << "/bin/cp \"$4\" '" << (directory / "data").string() << "'\n"
                                         << "printf '%s\\n%s\\n%s\\n' \"$5\" \"$6\" \"$7\" > '"
                                         << (directory / "texts").string() << "'\n"
                                         << "echo plot > \"$3\"\n";
    // A file made by ofstream has no execute permission, and without it the script could not be
    // started.
    fs::permissions(directory / "gnuplot", fs::perms::owner_all);
#endif
  }
  // Removes the kept files too: script(), data() and texts() have to be read while the object
  // lives.
  ~KeepingGnuplot() { fs::remove_all(directory); }
  // The PATH is changed for this one call and is back before the outcome reaches the caller, so
  // runs outside this method see the usual one.
  Outcome run(const std::vector<std::string>& arguments) const {
    const PathSetTo path(directory);
    return runModelhost(arguments);
  }
  std::string script() const { return fileText(directory / "script"); }
  std::string data() const { return fileText(directory / "data"); }
  // The shell script ends each text with a newline, so an empty text still counts as a line here
  // and the positions hold: title, summary, band name.
  std::vector<std::string> texts() const { return lines(fileText(directory / "texts")); }
};

TEST(FitPictures, AWeightedCurveFitsPanelsErrorBarsBandAndWeightedResiduals) {
  const host::ModelSpec& curve = aCurveWithData();
  const fs::path directory = freshDirectory("pictures-curve");
  const fs::path points = directory / "weighted.csv";
  std::ofstream(points) << weightedData(curve);
  const std::vector<std::string> fit{"fit", curve.alias, "--data", points.string(), "--level", "0.9"};
  const Fitted fitted = fittedParameters(curve, fit);
  ASSERT_EQ(fitted.report["intervals"]["level"].get<double>(), 0.9);

  const KeepingGnuplot gnuplot("pictures-curve-gnuplot");
  std::vector<std::string> plotted = fit;
  // Only the second run gets these options; fit itself stays as the JSON run had it.
  plotted.insert(plotted.end(), {"--band", "--plot", (directory / "fit.svg").string()});
  const Outcome run = gnuplot.run(plotted);
  ASSERT_EQ(run.status, 0) << run.err;

  // The two panels: the data with error bars under the band and the
  // curve; below, the residuals (data set 2) with a zero line.
  const std::string script = gnuplot.script();
  EXPECT_NE(script.find("set multiplot"), std::string::npos) << script;
  // The columns the script names fix the layout of the data file: set 0 holds t, y, sigma; set 1
  // holds t, the curve, the lower and the upper edge; set 2 holds t and the residual.
  EXPECT_NE(script.find("index 0 using 1:2:3 with yerrorbars"), std::string::npos) << script;
  EXPECT_NE(script.find("index 1 using 1:3:4 with filledcurves"), std::string::npos) << script;
  EXPECT_NE(script.find("index 2 using 1:2 with points"), std::string::npos) << script;
  EXPECT_NE(script.find("0 with lines"), std::string::npos) << script;
  EXPECT_NE(script.find("weighted residual"), std::string::npos) << script;

  // The points as read; the weighted residuals (y - f)/sigma with f the
  // reference formula at the reported parameters.
  const std::string data = gnuplot.data();
  const auto measured = dataSet(data, 0), sampled = dataSet(data, 1), residuals = dataSet(data, 2);
  const std::vector<std::string> csv = lines(weightedData(curve));
  ASSERT_EQ(measured.size(), curve.abscissae.size());
  ASSERT_EQ(residuals.size(), curve.abscissae.size());
  int positive = 0, negative = 0;
  for (std::size_t i = 0; i < measured.size(); ++i) {
    // csv[0] is the header, so point i stands in csv[i + 1]. The comparison is exact: the data
    // file has to carry enough digits to give back the very doubles that were read.
    EXPECT_EQ(measured[i], numbers(csv[i + 1], ',')) << "point " << i;
    const double f = testing_support::referenceValue(curve, fitted.parameters, measured[i][0]);
    const double expected = (measured[i][1] - f) / measured[i][2];
    ASSERT_EQ(residuals[i].size(), 2u);
    EXPECT_EQ(residuals[i][0], measured[i][0]);
    // Looser than the check of the curve below, because y - f is a small difference of nearly
    // equal numbers: with residuals around 1 % of y, a rounding error in f weighs about a hundred
    // times more.
    EXPECT_NEAR(residuals[i][1], expected, 1e-6 * std::fabs(expected) + 1e-9) << "point " << i;
    positive += expected > 0;
    negative += expected < 0;
  }
  // With residuals of one sign only, a plot that drew their absolute values could pass the loop
  // above.
  EXPECT_GT(positive, 0);
  EXPECT_GT(negative, 0);

  // The band: f ∓ q sqrt(gᵀ C g) at each of the 401 sampled t.
  ASSERT_EQ(sampled.size(), 401u);
  double widest = 0;
  for (const std::vector<double>& row : sampled) {
    ASSERT_EQ(row.size(), 4u);
    const double f = testing_support::referenceValue(curve, fitted.parameters, row[0]);
    const double half = halfWidth(curve, fitted, row[0]);
    // The absolute term matters where the curve is at or near zero and a relative tolerance would
    // shrink to nothing.
    EXPECT_NEAR(row[1], f, 1e-12 * std::fabs(f) + 1e-15);
    // The first term allows for the error of two different numerical derivatives, the second for
    // rounding in f where the band is very narrow. For f = 100 and half = 0.5 they are 5e-6 and
    // 1e-12.
    EXPECT_NEAR(row[2], f - half, 1e-5 * half + 1e-14 * std::fabs(f)) << "t = " << row[0];
    EXPECT_NEAR(row[3], f + half, 1e-5 * half + 1e-14 * std::fabs(f)) << "t = " << row[0];
    widest = std::max(widest, half);
  }
  // If half were 0 at every t, a band collapsed onto the curve would pass the checks above.
  EXPECT_GT(widest, 0);

  // The title, the summary line with the chi-square and the verdict, the
  // band's level in its name.
  const std::vector<std::string> texts = gnuplot.texts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], curve.prefix + " fitted to '" + points.string() + "'");
  // rfind with position 0 looks at the start of the text only, so this asks that the line begins
  // with the words, not that it contains them.
  EXPECT_EQ(texts[1].rfind("chi-square ", 0), 0u) << texts[1];
  EXPECT_NE(texts[1].find("verdict: minimum"), std::string::npos) << texts[1];
  EXPECT_EQ(texts[2], "90% pointwise confidence band");
  fs::remove_all(directory);
}

// A budget of 1 stops the fit before it reaches a minimum. The exit status has to report that, yet
// the plot is still made and carries the verdict, so that the picture alone cannot pass for a good
// fit.
TEST(FitPictures, AFitThatIsNotAMinimumIsDrawnAndSaysSo) {
  const host::ModelSpec& curve = aCurveWithData();
  const fs::path directory = freshDirectory("pictures-budget");
  const KeepingGnuplot gnuplot("pictures-budget-gnuplot");
  const Outcome run =
      gnuplot.run({"fit", curve.alias, "--budget", "1", "--plot", (directory / "fit.png").string()});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(fileText(directory / "fit.png"), "plot\n");
  const std::vector<std::string> texts = gnuplot.texts();
  ASSERT_GE(texts.size(), 2u);
  EXPECT_NE(texts[1].find("NOT A MINIMUM"), std::string::npos) << texts[1];
  // The search is case-sensitive, so "NOT A MINIMUM" does not match it.
  EXPECT_EQ(texts[1].find("verdict: minimum"), std::string::npos) << texts[1];
  // Unweighted: plain points, plain residuals.
  EXPECT_NE(gnuplot.script().find("index 0 using 1:2 with points"), std::string::npos);
  EXPECT_NE(gnuplot.script().find("'residual y - f'"), std::string::npos);
  fs::remove_all(directory);
}

// The expected mesh is built from the points the plot was given and the parameters of a separate
// JSON run of the same fit.
TEST(FitPictures, ASurfaceFitsMapsGainTheFittedSurfacesContours) {
  const std::optional<SurfaceFitCase> fitCase = firstSurfaceFitCase();
  ASSERT_TRUE(fitCase) << "no surface's expectations have a fit case";
  const host::ModelSpec& surface = fitCase->surface;
  std::vector<std::string> fit = fitCase->fit;
  const Fitted fitted = fittedParameters(surface, fit);

  const fs::path directory = freshDirectory("pictures-surface");
  const KeepingGnuplot gnuplot("pictures-surface-gnuplot");
  std::vector<std::string> plotted = fit;
  plotted.insert(plotted.end(), {"--plot", (directory / "s.svg").string()});
  const Outcome run = gnuplot.run(plotted);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string script = gnuplot.script();
  EXPECT_NE(script.find("set contour base"), std::string::npos) << script;
  EXPECT_NE(script.find("index 1 using 1:2:3 with lines nosurface"), std::string::npos) << script;
  EXPECT_NE(script.find("index 0 using 1:2:4"), std::string::npos) << script;

  // The mesh spans the points' range and holds the fitted surface.
  const auto measured = dataSet(gnuplot.data(), 0), mesh = dataSet(gnuplot.data(), 1);
  ASSERT_FALSE(mesh.empty());
  // Starting at the infinities lets the first point set both ends. If there are no points they
  // stay infinite, and the corner checks fail.
  double xLow = INFINITY, xHigh = -INFINITY, yLow = INFINITY, yHigh = -INFINITY;
  for (const std::vector<double>& p : measured) {
    xLow = std::min(xLow, p[0]), xHigh = std::max(xHigh, p[0]);
    yLow = std::min(yLow, p[1]), yHigh = std::max(yHigh, p[1]);
  }
  // The corners have to match exactly, not nearly: an upper end reached by adding up steps could
  // miss the data's largest value by a rounding and fail here. First and last row are opposite
  // corners whichever of x and y runs faster.
  EXPECT_EQ(mesh.front()[0], xLow);
  EXPECT_EQ(mesh.front()[1], yLow);
  EXPECT_EQ(mesh.back()[0], xHigh);
  EXPECT_EQ(mesh.back()[1], yHigh);
  for (const std::vector<double>& p : mesh) {
    ASSERT_EQ(p.size(), 3u);
    const double z = testing_support::referenceValue(surface, fitted.parameters, p[0], p[1]);
    // 1e-300 is there for a surface value of exactly 0, where the relative term is 0.
    EXPECT_NEAR(p[2], z, 1e-12 * std::fabs(z) + 1e-300) << p[0] << "," << p[1];
  }
  const std::vector<std::string> texts = gnuplot.texts();
  ASSERT_GE(texts.size(), 2u);
  EXPECT_NE(texts[1].find("verdict: minimum"), std::string::npos) << texts[1];
  fs::remove_all(directory);
}

#if !defined(_WIN32)

// The terminals this gnuplot has, or "" when there is none on the PATH.
std::string gnuplotTerminals() {
  // gnuplot's print writes to standard error, hence the 2>&1. Without a gnuplot the shell still
  // starts and exits with a failure, so that case is caught by pclose below, not by a null pipe.
  std::FILE* pipe = popen("gnuplot -e 'print GPVAL_TERMINALS' 2>&1", "r");
  if (!pipe) return "";
  std::string text;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, got);
  if (pclose(pipe) != 0) return "";
  // Keeps the first line. With no newline find returns npos, and min then keeps the whole text.
  text.resize(std::min(text.size(), text.find('\n')));
  // A space at both ends lets the caller search for " svg " and match whole names, also for the
  // first and last terminal; "png" alone would otherwise be found inside "pngcairo".
  text.insert(text.begin(), ' ');
  text.push_back(' ');
  return text;
}

struct FormatCase {
  const char* file;
  const char* terminal;
  std::string magic;  // the file's first bytes
};

// gtest finds this by the argument's type and uses it to show the parameter; without it a struct
// is printed as raw bytes.
void PrintTo(const FormatCase& format, std::ostream* out) { *out << format.file; }

class FitPlotFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(FitPlotFormat, IsWrittenByTheRealGnuplotAndNothingElse) {
  const FormatCase& format = GetParam();
  const std::string terminals = gnuplotTerminals();
  // A machine without gnuplot, or whose gnuplot lacks this terminal, skips the case instead of
  // failing it.
  if (terminals.empty()) GTEST_SKIP() << "gnuplot is not installed (apt-get install gnuplot-nox)";
  if (terminals.find(std::string(" ") + format.terminal + " ") == std::string::npos) {
    GTEST_SKIP() << "this gnuplot has no " << format.terminal << " terminal";
  }
  const host::ModelSpec& curve = aCurveWithData();
  // One directory per terminal, so that cases run at the same time do not see each other's files
  // in the listing below.
  const fs::path directory = freshDirectory(std::string("pictures-format-") + format.terminal);
  const fs::path points = directory / "weighted.csv";
  std::ofstream(points) << weightedData(curve);
  const Outcome run = runModelhost({"fit", curve.alias, "--data", points.string(), "--band", "--plot",
                                    (directory / format.file).string()});
  ASSERT_EQ(run.status, 0) << run.err;
  // A missing or shorter file gives a shorter string here and fails the comparison.
  EXPECT_EQ(fileText(directory / format.file).substr(0, format.magic.size()), format.magic);
  std::vector<std::string> names = leftovers(directory);
  // A directory's entries come in no fixed order, so they are sorted before the comparison. The
  // exact list shows that no script, data file or unfinished plot stays beside the result.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{format.file, "weighted.csv"}));
  fs::remove_all(directory);
}

// The capitals in fit.PNG check that the format is recognised whatever the case of the extension.
// In "\x89PNG" the escape ends before the P, which is no hexadecimal digit.
INSTANTIATE_TEST_SUITE_P(Formats, FitPlotFormat,
                         testing::Values(FormatCase{"fit.svg", "svg", "<?xml"},
                                         FormatCase{"fit.PNG", "pngcairo", "\x89PNG"},
                                         FormatCase{"fit.pdf", "pdfcairo", "%PDF-"}),
                         [](const testing::TestParamInfo<FormatCase>& info) {
                           // Test names must be unique and may not contain a dot, so the terminal
                           // is used and not the file name.
                           return std::string(info.param.terminal);
                         });

TEST(FitPictures, AGnuplotWithoutTheCairoTerminalsSaysWhichIsMissing) {
  // The real gnuplot runs the script, told that it has only the svg
  // terminal (GPVAL_TERMINALS itself cannot be set).
  if (gnuplotTerminals().empty()) GTEST_SKIP() << "gnuplot is not installed (apt-get install gnuplot-nox)";
  const fs::path fake = freshDirectory("pictures-terminals-gnuplot");
  std::string real = "/usr/bin/gnuplot";
  // The wrapper needs the real program's full path, since only the wrapper's directory will be on
  // the PATH. The last place that exists wins, so /usr/bin is preferred when both do.
  for (const char* place : {"/usr/local/bin/gnuplot", "/usr/bin/gnuplot"}) {
    if (fs::exists(place)) real = place;
  }
  // sed writes an edited copy of the script with the terminal list replaced by 'svg'. "shift 2"
  // then drops the first option and the original script, so the real gnuplot gets the edited copy
  // followed by the plot's path, the data and the texts unchanged.
  std::ofstream(fake / "gnuplot") << "#!/bin/sh\n/bin/sed \"s/GPVAL_TERMINALS/'svg'/\" \"$2\" > '"
                                  << (fake / "script").string() << "'\nshift 2\nexec " << real << " -c '"
                                  << (fake / "script").string() << "' \"$@\"\n";
  fs::permissions(fake / "gnuplot", fs::perms::owner_all);
  const fs::path directory = freshDirectory("pictures-terminals");
  // The two formats need different terminals, and each message has to name its own.
  for (const char* name : {"fit.pdf", "fit.png"}) {
    const PathSetTo path(fake);
    const Outcome run = runModelhost({"fit", aCurveWithData().alias, "-q", "--plot", (directory / name).string()});
    EXPECT_EQ(run.status, 1) << name;
    const std::string terminal = std::string(name) == "fit.pdf" ? "pdfcairo" : "pngcairo";
    EXPECT_NE(run.err.find("this gnuplot has no " + terminal + " terminal"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("gnuplot-nox"), std::string::npos) << run.err;
  }
  // Neither attempt may leave a file behind, not even an empty plot.
  EXPECT_EQ(leftovers(directory), std::vector<std::string>{});
  fs::remove_all(directory);
  fs::remove_all(fake);
}

TEST(FitPictures, WhenTheDrawingFailsTheReportAndResidualsStandAndNoHalfFileIsLeft) {
  const fs::path fake = freshDirectory("pictures-fails-gnuplot");
  // This gnuplot starts writing the plot, complains and fails, which is the case where a
  // half-written file could remain.
  std::ofstream(fake / "gnuplot") << "#!/bin/sh\necho partial > \"$3\"\necho 'no terminal' >&2\nexit 1\n";
  fs::permissions(fake / "gnuplot", fs::perms::owner_all);
  const fs::path directory = freshDirectory("pictures-fails");
  const std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", fake.string().c_str(), 1);
  const Outcome run =
      runModelhost({"fit", aCurveWithData().alias, "-q", "--plot", (directory / "fit.pdf").string(), "--report",
                    (directory / "report.txt").string(), "--residuals", (directory / "r.csv").string()});
  // The PATH is put back before the checks, because one of them runs modelhost again.
  setenv("PATH", saved.c_str(), 1);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("no terminal"), std::string::npos) << run.err;
  // The report file must be the full report although -q kept it off standard output and the
  // drawing failed.
  EXPECT_EQ(fileText(directory / "report.txt"), runModelhost({"fit", aCurveWithData().alias}).out);
  // Without --band the header stops at weighted_residual; the newline in the searched text makes
  // sure no column follows.
  EXPECT_EQ(fileText(directory / "r.csv").rfind("t,y,sigma,fitted,residual,weighted_residual\n", 0), 0u);
  std::vector<std::string> names = leftovers(directory);
  std::sort(names.begin(), names.end());
  // fit.pdf is absent from the list: the partial plot must not stay under the name the user asked
  // for.
  EXPECT_EQ(names, (std::vector<std::string>{"r.csv", "report.txt"}));
  fs::remove_all(directory);
  fs::remove_all(fake);
}

#endif  // !_WIN32

// The residuals' CSV of a weighted fit: the points as read, the fitted
// values as modelhost eval gives them at the parameters of the fit's JSON,
// the residuals and weighted residuals from those, and the band's edges
// from the reported covariance.
TEST(FitPictures, TheResidualsCsvAgreesWithTheJsonAndEval) {
  const host::ModelSpec& curve = aCurveWithData();
  const fs::path directory = freshDirectory("pictures-residuals");
  const fs::path points = directory / "weighted.csv";
  std::ofstream(points) << weightedData(curve);
  const std::vector<std::string> fit{"fit", curve.alias, "--data", points.string()};
  const Fitted fitted = fittedParameters(curve, fit);

  // eval is given the same abscissae, in the same order and the same printed form, so that its row
  // i belongs to data row i.
  std::string abscissae = "t\n";
  for (double t : curve.abscissae) abscissae += printedNumber(t) + "\n";
  std::ofstream(directory / "t.csv") << abscissae;
  std::vector<std::string> eval{"eval", curve.alias, "--t-file", (directory / "t.csv").string()};
  for (std::size_t j = 0; j < curve.parameters.size(); ++j) {
    // The fitted values are compared exactly below, so the parameters have to pass through the
    // command line without losing a digit.
    eval.insert(eval.end(), {"--param", curve.parameters[j].name + "=" + numberArgument(fitted.parameters[j])});
  }
  std::vector<std::string> residuals = fit;
  // With "-" the CSV goes to standard output, and -q keeps the report out of it, so that the
  // output can be read as CSV from its first line.
  residuals.insert(residuals.end(), {"--band", "-q", "--residuals", "-"});
  const Outcome evaluated = runModelhost(eval), written = runModelhost(residuals);
  ASSERT_EQ(evaluated.status, 0) << evaluated.err;
  ASSERT_EQ(written.status, 0) << written.err;

  const std::vector<std::string> csv = lines(weightedData(curve)), values = lines(evaluated.out),
                                 rows = lines(written.out);
  // All three texts have one header and one line per point, which lets a single index run through
  // them.
  ASSERT_EQ(rows.size(), csv.size());
  ASSERT_EQ(values.size(), csv.size());
  EXPECT_EQ(rows[0], "t,y,sigma,fitted,residual,weighted_residual,lower,upper");
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const std::vector<double> row = numbers(rows[i], ','), point = numbers(csv[i], ','),
                              value = numbers(values[i], ',');
    ASSERT_EQ(row.size(), 8u) << rows[i];
    EXPECT_EQ(std::vector<double>(row.begin(), row.begin() + 3), point) << "row " << i;
    EXPECT_EQ(row[3], value[1]) << "row " << i;
    // Exact, since the same two doubles subtracted here and in the program round the same way,
    // provided the CSV prints every digit. Only the band below needs a tolerance, because its
    // derivative is computed by another rule.
    EXPECT_EQ(row[4], point[1] - value[1]) << "row " << i;
    EXPECT_EQ(row[5], (point[1] - value[1]) / point[2]) << "row " << i;
    const double half = halfWidth(curve, fitted, point[0]);
    EXPECT_NEAR(row[6], value[1] - half, 1e-5 * half + 1e-14 * std::fabs(value[1])) << "row " << i;
    EXPECT_NEAR(row[7], value[1] + half, 1e-5 * half + 1e-14 * std::fabs(value[1])) << "row " << i;
    // Shortest round-trip form, as the other CSV outputs.
    EXPECT_EQ(rows[i].substr(0, rows[i].find(',')), printedNumber(row[0]));
  }
  fs::remove_all(directory);
}

// A surface's: the points as read, sigma 1 for data without sigma (as
// the fit takes it), the fitted values from the reference formula at the
// JSON's coefficients, residual and weighted residual the same.
TEST(FitPictures, ASurfacesResidualsCsvAgreesWithTheJson) {
  const std::optional<SurfaceFitCase> fitCase = firstSurfaceFitCase();
  ASSERT_TRUE(fitCase) << "no surface's expectations have a fit case";
  const host::ModelSpec& surface = fitCase->surface;
  const std::string& points = fitCase->points;
  // A copy, so that the JSON run sees the arguments without the options added for the CSV.
  std::vector<std::string> fit = fitCase->fit;
  const Fitted fitted = fittedParameters(surface, fit);
  fit.insert(fit.end(), {"-q", "--residuals", "-"});
  const Outcome written = runModelhost(fit);
  ASSERT_EQ(written.status, 0) << written.err;
  const std::vector<std::string> rows = lines(written.out);
  std::vector<std::string> data = lines(fileText(points));
  // Drops blank lines and # comments. The first line left is the header, so data[i] and rows[i]
  // are the same point.
  data.erase(std::remove_if(data.begin(), data.end(), [](const std::string& line) {
               return line.empty() || line[0] == '#';
             }), data.end());
  ASSERT_EQ(rows.size(), data.size());
  EXPECT_EQ(rows[0], "x,y,z,sigma,fitted,residual,weighted_residual");
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const std::vector<double> row = numbers(rows[i], ','), point = numbers(data[i], ',');
    ASSERT_EQ(row.size(), 7u) << rows[i];
    EXPECT_EQ(std::vector<double>(row.begin(), row.begin() + 3), point) << "row " << i;
    // The data has three columns and no sigma, so every point has to show a weight of 1.
    EXPECT_EQ(row[3], 1.0);
    const double f = testing_support::referenceValue(surface, fitted.parameters, point[0], point[1]);
    EXPECT_NEAR(row[4], f, 1e-12 * std::fabs(f) + 1e-300) << "row " << i;
    // Uses the printed fitted value, not the reference f, so that the comparison can be exact
    // while the fitted value itself is allowed a rounding error.
    EXPECT_EQ(row[5], point[2] - row[4]) << "row " << i;
    EXPECT_EQ(row[6], row[5]) << "row " << i;
  }
}

// Covers the text and the JSON report, each with --report alone, which shows and writes it, and
// with -q, which only writes it.
TEST(FitPictures, TheReportFileHoldsWhatStandardOutputWouldHave) {
  const host::ModelSpec& curve = aCurveWithData();
  const fs::path directory = freshDirectory("pictures-report");
  for (const bool json : {false, true}) {
    std::vector<std::string> plain{"fit", curve.alias};
    if (json) plain.push_back("--json");
    const Outcome expected = runModelhost(plain);
    std::vector<std::string> both = plain, quiet = plain;
    // Both passes use the same file names, so the JSON pass also checks that an existing report is
    // replaced and not appended to.
    both.insert(both.end(), {"--report", (directory / "both.txt").string()});
    quiet.insert(quiet.end(), {"-q", "--report", (directory / "quiet.txt").string()});
    const Outcome shown = runModelhost(both), silent = runModelhost(quiet);
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.out, expected.out);
    EXPECT_EQ(fileText(directory / "both.txt"), expected.out);
    EXPECT_EQ(silent.status, 0) << silent.err;
    EXPECT_EQ(silent.out, "");
    EXPECT_EQ(fileText(directory / "quiet.txt"), expected.out);
  }
  std::vector<std::string> names = leftovers(directory);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"both.txt", "quiet.txt"}));
  fs::remove_all(directory);
}

}  // namespace
