// modelhost fit: one curve fitted to data; modelhost minima: the curves
// fitted to their published data from several starts and compared with the
// published and certified ends.
#include <cmath>
#include <iomanip>
#include <memory>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "fit/CurveFit.h"
#include "host/CurveCall.h"
#include "modelhost/CheckedOutput.h"
#include "modelhost/CurveData.h"
#include "modelhost/MinimaTable.h"
#include "modelhost/NumberFormat.h"
#include "modelhost/ParameterOptions.h"
#include "modelhost/Plot.h"
#include "modelhost/SharedOptions.h"
#include "modelhost/Subcommands.h"
#include "modelhost/UsageError.h"

namespace modelhost {

namespace {

struct FitOptions {
  std::string model;
  std::string module;
  std::string data;
  std::vector<std::string> parameters;
  bool json = false;
  PlotOption plot;
  int budget = 0;
};

double sumOfSquares(double norm) { return norm * norm; }

CurveData loadData(const FitOptions& options, const host::ModelSpec& model, std::istream& in) {
  if (options.data.empty() && model.dataFile.empty()) {
    throw UsageError(model.prefix + " has no built-in data; give --data FILE");
  }
  CurveData data = options.data.empty() ? builtinCurveData(model.dataFile) : readCurveData(options.data, in);
  if (data.t.size() < model.parameters.size()) {
    throw UsageError(data.source + ": " + std::to_string(data.t.size()) + " points, fewer than the " +
                     std::to_string(model.parameters.size()) + " parameters of " + model.prefix);
  }
  return data;
}

std::string textReport(const host::ModelSpec& model, const CurveData& data, const fit::FitResult& fit) {
  std::ostringstream out;
  out << std::setprecision(17);
  out << "model        " << model.prefix << " (" << model.alias << ")\n"
      << "data         " << data.source << ", " << data.t.size() << " points\n\n"
      << std::left << std::setw(12) << "parameter" << ' ' << std::setw(25) << "start" << "fitted\n";
  for (std::size_t k = 0; k < model.parameters.size(); ++k) {
    out << std::setw(12) << model.parameters[k].name << ' ' << std::setw(25)
        << formatDouble(fit.start[k]) << formatDouble(fit.fitted[k]) << '\n';
  }
  out << '\n'
      << std::setw(12) << "" << ' ' << std::setw(25) << "norm ||r||" << "sum of squares\n"
      << std::setw(12) << "initial" << ' ' << std::setw(25) << formatDouble(fit.initialNorm)
      << formatDouble(sumOfSquares(fit.initialNorm)) << '\n'
      << std::setw(12) << "final" << ' ' << std::setw(25) << formatDouble(fit.finalNorm)
      << formatDouble(sumOfSquares(fit.finalNorm)) << "\n\n"
      << "evaluations  " << fit.evaluations << " of a budget of " << fit.budget << '\n'
      << "status       " << fit.status << " (the engine's stop code)\n"
      << "verdict      " << fit::verdictName(fit.verdict) << ": " << fit.message << '\n';
  return out.str();
}

std::string jsonReport(const host::ModelSpec& model, const fit::FitResult& fit) {
  nlohmann::ordered_json report;
  report["model"] = model.prefix;
  report["parameters"] = nlohmann::ordered_json::object();
  report["start"] = nlohmann::ordered_json::object();
  for (std::size_t k = 0; k < model.parameters.size(); ++k) {
    report["parameters"][model.parameters[k].name] = fit.fitted[k];
    report["start"][model.parameters[k].name] = fit.start[k];
  }
  report["initial_norm"] = fit.initialNorm;
  report["final_norm"] = fit.finalNorm;
  report["sum_of_squares"] = fit.sumOfSquares();
  report["evaluations"] = fit.evaluations;
  report["budget"] = fit.budget;
  report["status"] = fit.status;
  report["verdict"] = fit::verdictName(fit.verdict);
  report["converged"] = fit.converged;
  report["message"] = fit.message;
  // A non-finite number has no JSON form; nlohmann writes it as null.
  return report.dump(2) + "\n";
}

// The measured points, then the fitted curve sampled densely over their
// range.
void drawFit(Plot& plot, const host::ModelEntries& entries, const host::ModelSpec& model,
             const CurveData& data, const fit::FitResult& fit) {
  for (std::size_t i = 0; i < data.t.size(); ++i) plot.row({data.t[i], data.y[i]});
  plot.endDataSet();
  const auto [low, high] = std::minmax_element(data.t.begin(), data.t.end());
  constexpr int kSamples = 400;
  std::vector<double> t;
  for (int k = 0; k <= kSamples; ++k) t.push_back(*low + (*high - *low) * k / kSamples);
  host::CurveCall call(entries, model, t);
  call.sizeInit();
  const auto y = call.evaluate(fit.fitted);
  for (std::size_t i = 0; i < t.size(); ++i) plot.row({t[i], y[i]});
  plot.draw(model.prefix + " fitted to " + data.source);
}

int runFit(const FitOptions& options, std::istream& in, std::ostream& out) {
  const host::ModelSpec& model = requireModel(options.model, host::ModelKind::curve);
  const std::vector<double> start = applyParameters(model, options.parameters);
  const CurveData data = loadData(options, model, in);
  std::optional<Plot> plot;
  if (options.plot.requested()) plot.emplace(options.plot.path, PlotKind::fit);

  const host::ModelModule module(modulePath(options.module));
  const host::ModelEntries entries = module.entries(model.prefix);
  const fit::FitResult fit = fit::fitCurve(entries, model, {data.t, data.y}, start,
                                                     fit::FitSettings{options.budget});
  // The report first: a plot that fails after all does not take it along.
  writeChecked(out, options.json ? jsonReport(model, fit) : textReport(model, data, fit));
  flushChecked(out);
  if (plot) drawFit(*plot, entries, model, data, fit);
  return fit.converged ? kExitOk : kExitFailure;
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

void addFitCommands(CLI::App& app, Action* chosen) {
  auto options = std::make_shared<FitOptions>();
  CLI::App* fit = app.add_subcommand("fit", "Fit a curve model to data by least squares (Levenberg-Marquardt)");
  addModelArgument(fit, options->model, host::ModelKind::curve);
  addModuleOption(fit, options->module);
  addValueOption(fit, "--data", options->data,
                 "CSV file with header t,y ('-': standard input; default: the published data)");
  addValueOption(fit, "--param", options->parameters, "Start value NAME=VALUE (default: the standard start)");
  fit->add_flag("--json", options->json, "Print one JSON object instead of the table");
  addPlotOption(fit, options->plot, "Also plot data and fitted curve to FILE.svg or FILE.png");
  fit->add_option("--budget", options->budget, "Model evaluations allowed (default: " +
                                                   std::to_string(fit::kEvaluationsPerParameter) +
                                                   " per parameter)")
      ->check(CLI::Range(1, 100000000));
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
