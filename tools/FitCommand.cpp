// modelhost fit: one curve fitted to data; modelhost minima: the three
// curves fitted to their published data and compared with the published
// minima of the test collection.
#include <cmath>
#include <iomanip>
#include <memory>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "fit/CurveFit.h"
#include "host/CurveCall.h"
#include "tools/CheckedOutput.h"
#include "tools/CurveData.h"
#include "tools/NumberFormat.h"
#include "tools/ParameterOptions.h"
#include "tools/Plot.h"
#include "tools/SharedOptions.h"
#include "tools/Subcommands.h"
#include "tools/UsageError.h"

namespace modelhost {

namespace {

// The parser writes here through references bound in addFitCommands, and the values are read when
// the chosen action runs. An empty data stands for the model's built-in set.
struct FitOptions {
  std::string model;
  std::string module;
  std::string data;
  std::vector<std::string> parameters;
  bool json = false;
  PlotOption plot;
};

double sumOfSquares(double norm) { return norm * norm; }

CurveData loadData(const FitOptions& options, const host::ModelSpec& model, std::istream& in) {
  if (options.data.empty() && model.dataFile.empty()) {
    throw UsageError(model.prefix + " has no built-in data; give --data FILE");
  }
  CurveData data = options.data.empty() ? builtinCurveData(model.dataFile) : readCurveData(options.data, in);
  // lmdif needs at least as many residuals as parameters, so a shorter data set is turned away
  // here with a message naming its source. Equal numbers are let through: five points for five
  // parameters pass, four do not.
  if (data.t.size() < model.parameters.size()) {
    throw UsageError(data.source + ": " + std::to_string(data.t.size()) + " points, fewer than the " +
                     std::to_string(model.parameters.size()) + " parameters of " + model.prefix);
  }
  return data;
}

std::string textReport(const host::ModelSpec& model, const CurveData& data, const curvefit::FitResult& fit) {
  std::ostringstream out;
  out << std::setprecision(17);
  // std::left stays in force for the whole report, but setw covers only the next item and is
  // repeated for each cell. The explicit space keeps a name of 12 or more characters apart from
  // the number after it.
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
      << "evaluations  " << fit.evaluations << '\n'
      << "status       " << fit.status << " (" << fit.message << ")\n";
  return out.str();
}

std::string jsonReport(const host::ModelSpec& model, const curvefit::FitResult& fit) {
  nlohmann::ordered_json report;
  report["model"] = model.prefix;
  // Created before the loop, so that both appear as objects even for a model without parameters;
  // ordered_json keeps the keys in the order of insertion.
  report["parameters"] = nlohmann::ordered_json::object();
  report["start"] = nlohmann::ordered_json::object();
  for (std::size_t k = 0; k < model.parameters.size(); ++k) {
    report["parameters"][model.parameters[k].name] = fit.fitted[k];
    report["start"][model.parameters[k].name] = fit.start[k];
  }
  report["initial_norm"] = fit.initialNorm;
  report["final_norm"] = fit.finalNorm;
  report["evaluations"] = fit.evaluations;
  report["status"] = fit.status;
  report["message"] = fit.message;
  // A non-finite number has no JSON form; nlohmann writes it as null.
  return report.dump(2) + "\n";
}

// The measured points, then the fitted curve sampled densely over their
// range.
void drawFit(Plot& plot, const host::ModelEntries& entries, const host::ModelSpec& model,
             const CurveData& data, const curvefit::FitResult& fit) {
  for (std::size_t i = 0; i < data.t.size(); ++i) plot.row({data.t[i], data.y[i]});
  plot.endDataSet();
  // The range is searched for because nothing here requires the points to be sorted by t.
  // Dereferencing needs at least one point, which loadData ensures for a model that has
  // parameters.
  const auto [low, high] = std::minmax_element(data.t.begin(), data.t.end());
  constexpr int kSamples = 400;
  std::vector<double> t;
  // The loop includes k = kSamples, giving 401 samples with both ends of the range among them. For
  // data from 0 to 10 the spacing is 10 / 400 = 0.025.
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
  // Constructed before the module is loaded, so if this throws, no fit has been run and no report
  // written. Drawing has to wait until the fitted parameters exist.
  if (options.plot.requested()) plot.emplace(options.plot.path, PlotKind::fit);

  const host::ModelModule module(modulePath(options.module));
  const host::ModelEntries entries = module.entries(model.prefix);
  const curvefit::FitResult fit = curvefit::fitCurve(entries, model, {data.t, data.y}, start);
  // The report first: a plot that fails after all does not take it along.
  writeChecked(out, options.json ? jsonReport(model, fit) : textReport(model, data, fit));
  flushChecked(out);
  if (plot) drawFit(*plot, entries, model, data, fit);
  // A fit that did not converge still gets its report and plot; the exit code is what tells a
  // calling script.
  return fit.converged ? kExitOk : kExitFailure;
}

// Each fit begins at the model's own start values. The rows are collected and written together at
// the end, so an exception part-way leaves no partial table on the output.
int runMinima(const std::string& modulePathOption, std::ostream& out) {
  const host::ModelModule module(modulePath(modulePathOption));
  std::ostringstream table;
  table << std::left << std::setw(10) << "model" << std::setw(24) << "sum of squares"
        << std::setw(14) << "published" << std::setw(8) << "agree" << "status\n";
  bool allAgree = true;
  // Every curve with built-in data and a published minimum for it.
  for (const host::ModelSpec& model : host::models()) {
    if (!model.published || model.dataFile.empty()) continue;
    const double published = model.published->minimumSumOfSquares;
    const CurveData data = builtinCurveData(model.dataFile);
    const curvefit::FitResult fit =
        curvefit::fitCurve(module.entries(model.prefix), model, {data.t, data.y}, host::startValues(model));

    // Five significant digits: a relative difference below 1e-5.
    const double f = sumOfSquares(fit.finalNorm);
    // The tolerance scales with the published value: for 2.0 the difference must be below 0.00002.
    // A fit that stopped without converging counts as disagreeing even if its sum is close, and a
    // NaN sum fails the comparison. One disagreement makes the exit code a failure, but the
    // remaining curves are still fitted and listed.
    const bool agree = fit.converged && std::fabs(f - published) < 1e-5 * published;
    allAgree = allAgree && agree;
    // Formatted in streams of their own, so that scientific notation and precision do not carry
    // over into the table and setw pads a finished string.
    std::ostringstream found, expected;
    found << std::scientific << std::setprecision(9) << f;
    expected << std::scientific << std::setprecision(5) << published;
    table << std::setw(10) << model.prefix << std::setw(24) << found.str() << std::setw(14)
          << expected.str() << std::setw(8) << (agree ? "yes" : "NO") << fit.status << " ("
          << fit.message << ")\n";
  }
  writeChecked(out, table.str());
  return allAgree ? kExitOk : kExitFailure;
}

}  // namespace

// Parsing only records what to do: a subcommand's callback stores an action in *chosen, and the
// caller runs it later with the streams. The option structs are shared pointers because the parser
// keeps references into them after this function returns; the callbacks and the stored actions
// hold copies that keep them alive. chosen itself must stay valid until parsing is done.
void addFitCommands(CLI::App& app, Action* chosen) {
  auto options = std::make_shared<FitOptions>();
  CLI::App* fit = app.add_subcommand("fit", "Fit a curve model to data by least squares (cminpack lmdif)");
  addModelArgument(fit, options->model, host::ModelKind::curve);
  addModuleOption(fit, options->module);
  addValueOption(fit, "--data", options->data,
                 "CSV file with header t,y ('-': standard input; default: the published data)");
  addValueOption(fit, "--param", options->parameters, "Start value NAME=VALUE (default: the standard start)");
  fit->add_flag("--json", options->json, "Print one JSON object instead of the table");
  addPlotOption(fit, options->plot, "Also plot data and fitted curve to FILE.svg or FILE.png");
  fit->callback([options, chosen] {
    *chosen = [options](std::istream& in, std::ostream& out) { return runFit(*options, in, out); };
  });

  auto module = std::make_shared<std::string>();
  CLI::App* minima = app.add_subcommand(
      "minima", "Fit the three curves to their published data; compare with the published minima");
  addModuleOption(minima, *module);
  minima->callback([module, chosen] {
    *chosen = [module](std::istream&, std::ostream& out) { return runMinima(*module, out); };
  });
}

}  // namespace modelhost
