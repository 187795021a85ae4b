// modelhost fit: one curve or surface fitted to data; modelhost minima: the
// curves fitted to their published data from several starts and compared
// with the published and certified ends.
#include <algorithm>
#include <cmath>
#include <functional>
#include <iomanip>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <sstream>

#include <nlohmann/json.hpp>

#include "fit/CurveFit.h"
#include "fit/Profile.h"
#include "fit/SurfaceFit.h"
#include "host/CurveCall.h"
#include "input/CurveData.h"
#include "input/NumberParsing.h"
#include "input/SurfaceData.h"
#include "modelhost/CheckedOutput.h"
#include "modelhost/DataOptions.h"
#include "modelhost/FitCommand.h"
#include "modelhost/FitReport.h"
#include "modelhost/FitStatistics.h"
#include "modelhost/MinimaTable.h"
#include "modelhost/FitPlots.h"
#include "modelhost/NumberFormat.h"
#include "modelhost/OutputFile.h"
#include "modelhost/ParameterOptions.h"
#include "modelhost/Plot.h"
#include "modelhost/SharedOptions.h"
#include "modelhost/Subcommands.h"
#include "modelhost/UsageError.h"

namespace modelhost {

namespace {

std::size_t freeCount(const std::vector<fit::FitParameter>& parameters) {
  return static_cast<std::size_t>(
      std::count_if(parameters.begin(), parameters.end(), [](const fit::FitParameter& p) { return !p.fixed; }));
}

constexpr long long kMaxBudget = 100000000;

int parseBudget(const std::string& text) {
  if (text.empty()) return 0;
  const auto value = input::parseInteger(text, 1, kMaxBudget);
  if (!value) {
    throw UsageError("--budget: " + input::inputText(text) + " is not a whole number from 1 to " +
                     std::to_string(kMaxBudget));
  }
  return static_cast<int>(*value);
}

double parseLevel(const std::string& text) {
  if (text.empty()) return kDefaultLevel;
  const input::ParsedNumber parsed = input::parseDecimal(input::trimBlanks(text));
  if (parsed.problem != input::NumberProblem::none || !fit::validLevel(parsed.value)) {
    throw UsageError("--level: " + input::inputText(text) +
                     " is not a confidence level: give a number between 0 and 1, such as 0.95");
  }
  return parsed.value;
}

void requireEnoughPoints(const std::string& source, std::size_t points, std::size_t freeParameters,
                         const host::ModelSpec& model) {
  if (points < freeParameters) {
    throw UsageError(source + ": " + std::to_string(points) + " points, fewer than the " +
                     std::to_string(freeParameters) + " free parameters of " + model.prefix);
  }
}

void requireSigmaIfAbsolute(const FitOptions& options, bool weighted, const char* header) {
  if (options.absoluteSigma && !weighted) {
    throw UsageError(std::string("--absolute-sigma needs data with a sigma column (header ") + header + ")");
  }
}

input::CurveData loadData(const FitOptions& options, const host::ModelSpec& model, std::size_t freeParameters,
                          std::istream& in, input::ColumnsRead& read) {
  if (options.data.empty() && model.dataFile.empty()) {
    throw UsageError(model.prefix + " has no built-in data; give --data FILE");
  }
  input::CurveData data = options.data.empty() ? input::builtinCurveData(model.dataFile, &read)
                          : options.dataLines
                              ? input::feedCurveData(options.dataLines, options.data, options.dataChoices, &read)
                              : input::readCurveData(options.data, in, options.dataChoices, &read);
  requireEnoughPoints(data.source, data.t.size(), freeParameters, model);
  requireSigmaIfAbsolute(options, !data.sigma.empty(), "t,y,sigma");
  return data;
}

input::SurfaceData loadSurfaceData(const FitOptions& options, const host::ModelSpec& model,
                                   std::size_t freeParameters, std::istream& in, input::ColumnsRead& read) {
  if (options.data.empty()) {
    throw UsageError(model.prefix + " is a surface: give its measured points with --data FILE (CSV x,y,z)");
  }
  input::SurfaceData data =
      options.dataLines ? input::feedSurfaceData(options.dataLines, options.data, options.dataChoices, &read)
                        : input::readSurfaceData(options.data, in, options.dataChoices, &read);
  requireEnoughPoints(data.source, data.x.size(), freeParameters, model);
  requireSigmaIfAbsolute(options, !data.sigma.empty(), "x,y,z,sigma");
  return data;
}

template <class Fit>
auto fitWithin(std::size_t points, const std::string& source, Fit&& run) {
  try {
    return run();
  } catch (const std::bad_alloc&) {
    throw std::runtime_error("out of memory fitting " + std::to_string(points) + " points of " + source);
  }
}

// The files a fit writes besides standard output, each checked and begun
// before the work: --report and --residuals.
struct FitFiles {
  std::optional<OutputFile> report, residuals;
};

FitFiles openFitFiles(const FitOptions& options) {
  FitFiles files;
  if (!options.residuals.empty()) {
    if (options.residuals == "-" && !options.quiet) {
      throw UsageError("--residuals -: standard output carries the report; add -q to send it elsewhere "
                       "(and --report FILE to keep it)");
    }
    files.residuals.emplace("--residuals", options.residuals);
  }
  if (!options.reportFile.empty()) {
    if (options.reportFile == "-") throw UsageError("--report -: the report goes to standard output anyway; give a file");
    files.report.emplace("--report", options.reportFile);
  }
  return files;
}

// After the report: the residuals' file, then the plot, from one fit's
// pictures (a curve's or a surface's).
template <class Pictures>
void writePictures(const Pictures& pictures, FitFiles& files, std::optional<Plot>& plot, std::ostream& out) {
  if (files.residuals) {
    pictures.writeResiduals(files.residuals->stream(out));
    files.residuals->commit(out);
  }
  if (plot) pictures.draw(*plot);
}

// What a curve's fit and a surface's share: their data, a plot begun
// before the work and drawn after the report, so that a plot that fails
// does not take the report along.
// With --profile, refit serves the profile's fits: the same model and data
// with one parameter held.
template <class Data>
int report(const FitOptions& options, const host::ModelSpec& model, const Data& data,
           const input::ColumnsRead& columns, std::size_t points, const std::vector<fit::FitParameter>& parameters,
           const fit::FitResult& fit, const fit::Refit& refit, std::ostream& out, FitFiles& files,
           const std::function<void(const FitStatistics&)>& draw) {
  const double level = parseLevel(options.level);
  FitStatistics statistics = fitStatistics(fit, points, data.sigma, level, options.absoluteSigma);
  statistics.source = data.source;
  statistics.columns = columns;
  if (options.profile) {
    statistics.profile = fitWithin(points, data.source, [&] {
      return fit::profileIntervals(refit, parameters, fit, level, options.absoluteSigma);
    });
  }
  std::string text;
  if (options.json && options.jsonLine) {
    text = fitJsonObject(model, fit, statistics).dump();
  } else {
    text = options.json ? fitJson(model, fit, statistics)
                        : fitText(model, {data.source, points, !data.sigma.empty(), columnsSummary(columns)}, fit,
                                  statistics);
  }
  if (!options.quiet) {
    writeChecked(out, text);
    flushChecked(out);
  }
  if (files.report) files.report->write(out, text);
  draw(statistics);
  return fit.converged ? kExitOk : kExitFailure;
}

int runSurfaceFit(const FitOptions& options, const host::ModelSpec& model, const EntriesSource& entriesOf,
                  std::istream& in, std::ostream& out) {
  const std::vector<fit::FitParameter> parameters = fitParameters(model, options.parameters);
  const int budget = parseBudget(options.budget);
  parseLevel(options.level);
  input::ColumnsRead columns;
  const input::SurfaceData data = loadSurfaceData(options, model, freeCount(parameters), in, columns);
  std::optional<Plot> plot;
  if (options.plot.requested()) plot.emplace(options.plot.path, PlotKind::surfaceFit);
  FitFiles files = openFitFiles(options);

  const host::ModelEntries& entries = entriesOf();
  const fit::FitSettings settings{budget, options.absoluteSigma};
  const fit::ScatteredPoints points{data.x, data.y, data.z, data.sigma};
  const fit::FitResult fit =
      fitWithin(data.x.size(), data.source, [&] { return fit::fitSurface(entries, model, points, parameters, settings); });
  const fit::Refit refit = [&](const std::vector<fit::FitParameter>& held) {
    return fit::fitSurface(entries, model, points, held, settings);
  };
  return report(options, model, data, columns, data.x.size(), parameters, fit, refit, out, files,
                [&](const FitStatistics& statistics) {
                  writePictures(SurfaceFitPictures(entries, model, data, fit, statistics, options.band), files, plot, out);
                });
}

// A minimum of a curve's published data, all its parameters free, above
// the published minimum is a local one: said so, with the published value
// and, where the model's description lists it, as a known local minimum.
void noteLocalMinimum(const FitOptions& options, const host::ModelSpec& model, fit::FitResult& fit) {
  const bool ownProblem = options.data.empty() && options.parameters.fixed.empty() &&
                          options.parameters.lower.empty() && options.parameters.upper.empty();
  if (!ownProblem || !model.published || fit.verdict != fit::FitVerdict::minimum) return;
  const double published = model.published->minimumSumOfSquares, reached = fit.sumOfSquares();
  constexpr double kPublishedDigits = 1e-5;  // the literature's six digits, and room
  if (!(reached > published * (1 + kPublishedDigits))) return;
  bool known = false;
  for (double local : model.published->localMinima) {
    known = known || std::fabs(reached - local) <= kPublishedDigits * local;
  }
  std::ostringstream note;
  note.precision(6);
  note << "; a local minimum" << (known ? " (one the fits of " + model.alias + " are known to meet)" : "")
       << ": the published minimum is lower, " << published << "; try another start";
  fit.message += note.str();
}

int runCurveFit(const FitOptions& options, const host::ModelSpec& model, const EntriesSource& entriesOf,
                std::istream& in, std::ostream& out) {
  const std::vector<fit::FitParameter> parameters = fitParameters(model, options.parameters);
  const int budget = parseBudget(options.budget);
  parseLevel(options.level);
  input::ColumnsRead columns;
  const input::CurveData data = loadData(options, model, freeCount(parameters), in, columns);
  std::optional<Plot> plot;
  if (options.plot.requested()) {
    const bool weighted = !data.sigma.empty();
    plot.emplace(options.plot.path, PlotKind::fit, PlotStyle{weighted, options.band, weighted});
  }
  FitFiles files = openFitFiles(options);

  const host::ModelEntries& entries = entriesOf();
  const fit::FitSettings settings{budget, options.absoluteSigma};
  fit::FitResult fit = fitWithin(data.t.size(), data.source, [&] {
    return fit::fitCurve(entries, model, {data.t, data.y, data.sigma}, parameters, settings);
  });
  noteLocalMinimum(options, model, fit);
  // The profile's fits through one layout of a block of the abscissae.
  fit::CurveValues values(entries, model, data.t);
  const fit::ModelFunction viaModule = [&values](std::span<const double> x) { return values(x); };
  const fit::FitData fitData{data.y, data.sigma};
  const fit::Refit refit = [&](const std::vector<fit::FitParameter>& held) {
    return fit::fitModel(viaModule, fitData, held, settings);
  };
  return report(options, model, data, columns, data.t.size(), parameters, fit, refit, out, files,
                [&](const FitStatistics& statistics) {
                  writePictures(CurveFitPictures(entries, model, data, fit, statistics, options.band), files, plot, out);
                });
}

int runFit(const FitOptions& options, std::istream& in, std::ostream& out) {
  const host::ModelSpec& model = requireModel(options.model);
  std::optional<host::ModelModule> module;
  std::optional<host::ModelEntries> entries;
  const EntriesSource entriesOf = [&]() -> const host::ModelEntries& {
    module.emplace(modulePath(options.module));
    entries.emplace(module->entries(model.prefix));
    return *entries;
  };
  return fitDataSet(options, model, entriesOf, in, out);
}

struct MinimaOptions {
  std::string module;
  bool json = false;
};

int runMinima(const MinimaOptions& options, std::ostream& out) {
  const host::ModelModule module(modulePath(options.module));
  const std::vector<MinimaRow> rows = runMinimaTable(module);
  writeChecked(out, options.json ? minimaJson(rows) : minimaText(rows));
  for (const MinimaRow& row : rows) {
    if (!row.met) return kExitFailure;
  }
  return kExitOk;
}

}  // namespace

int fitDataSet(const FitOptions& options, const host::ModelSpec& model, const EntriesSource& entries,
               std::istream& in, std::ostream& out) {
  if (model.kind == host::ModelKind::surface) return runSurfaceFit(options, model, entries, in, out);
  return runCurveFit(options, model, entries, in, out);
}

void checkFitOptions(const FitOptions& options, const host::ModelSpec& model) {
  fitParameters(model, options.parameters);
  parseBudget(options.budget);
  parseLevel(options.level);
}

void addFitSetOptions(CLI::App* command, FitOptions& options) {
  addDataChoiceOptions(command, options.dataChoices);
  addValueOption(command, "--param", options.parameters.starts, "Start value NAME=VALUE (default: the standard start)");
  addValueOption(command, "--fix", options.parameters.fixed, "Hold parameter NAME at VALUE: NAME=VALUE");
  addValueOption(command, "--lower", options.parameters.lower, "Lower bound NAME=VALUE");
  addValueOption(command, "--upper", options.parameters.upper, "Upper bound NAME=VALUE");
  command->add_flag("--absolute-sigma", options.absoluteSigma,
                    "Take sigma as known standard deviations: do not scale the standard errors by the "
                    "chi-square per degree of freedom");
  addValueOption(command, "--level", options.level,
                 "Confidence level of the intervals, between 0 and 1 (default 0.95)")
      ->type_name("P");
  command->add_flag("--profile", options.profile,
                    "Also find profile-likelihood intervals: refit with each free parameter held, to where the "
                    "chi-square reaches S0 (1 + F(P; 1, m - p)/(m - p))");
}

void addBudgetOption(CLI::App* command, FitOptions& options) {
  addValueOption(command, "--budget", options.budget,
                 "Model evaluations allowed, 1 to " + std::to_string(kMaxBudget) + " (default: " +
                     std::to_string(fit::kEvaluationsPerParameter) + " per parameter)")
      ->type_name("INT");
}

void addFitCommands(CLI::App& app, Action* chosen) {
  auto options = std::make_shared<FitOptions>();
  CLI::App* fit = app.add_subcommand("fit", "Fit a curve or a surface to data by least squares (Levenberg-Marquardt)");
  addModelArgument(fit, options->model);
  addModuleOption(fit, options->module);
  addValueOption(fit, "--data", options->data,
                 "CSV file with header t,y for a curve, x,y,z for a surface, and a last column sigma to weight "
                 "each point by 1/sigma ('-': standard input; a curve's default: the published data)");
  addFitSetOptions(fit, *options);
  fit->add_flag("--json", options->json, "Print one JSON object instead of the table");
  addPlotOption(fit, options->plot,
                "Also plot the data, the fitted curve and the residuals (a surface: the data under the fitted "
                "surface's contours, and the residuals) to FILE.svg, FILE.png or FILE.pdf");
  fit->add_flag("--band", options->band,
                "Add the pointwise confidence band of the fitted model at --level to the plot and the residuals' "
                "file (delta method from the covariance)");
  addValueOption(fit, "--residuals", options->residuals,
                 "Also write each data point with its fitted value and residuals to FILE as CSV ('-': standard "
                 "output, with -q)")
      ->type_name("FILE");
  addValueOption(fit, "--report", options->reportFile, "Also write the report (the table, or with --json the JSON) to FILE")
      ->type_name("FILE");
  fit->add_flag("-q,--quiet", options->quiet, "Do not print the report on standard output");
  addBudgetOption(fit, *options);
  fit->callback([options, chosen] {
    *chosen = [options](std::istream& in, std::ostream& out) { return runFit(*options, in, out); };
  });

  auto minimaOptions = std::make_shared<MinimaOptions>();
  CLI::App* minima = app.add_subcommand(
      "minima", "Fit the curves to their published data from x0 and harder starts; compare each "
                "end with the published or certified one");
  addModuleOption(minima, minimaOptions->module);
  minima->add_flag("--json", minimaOptions->json, "Print the table as a JSON array");
  minima->callback([minimaOptions, chosen] {
    *chosen = [minimaOptions](std::istream&, std::ostream& out) {
      return runMinima(*minimaOptions, out);
    };
  });
}

}  // namespace modelhost
