#include "modelhost/FitReport.h"

#include <cmath>
#include <iomanip>
#include <sstream>

#include "fit/EngineStop.h"
#include "fit/FitVerdict.h"
#include "modelhost/NumberFormat.h"
#include "modelhost/TextTable.h"

namespace modelhost {

namespace {

double squared(double value) { return value * value; }

// Correlations to four decimals, as a table for people reads them, and to
// as many more as tell one near ±1 from ±1 itself (−0.99997, not −1.0000).
std::string correlationText(double value) {
  if (value == 1) return "1";
  if (std::fabs(value) < 0.00005) value = 0;  // no "-0.0000"
  for (int decimals = 4;; ++decimals) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(decimals) << value;
    const std::string text = out.str();
    if (decimals >= 16 || std::fabs(std::stod(text)) != 1 || std::fabs(value) == 1) return text;
  }
}

// What s is measured in: the data's own units unweighted, and for weighted
// data units of each point's sigma, s being sqrt(chi-square/(m - p)) of the
// residuals (y - f)/sigma (near 1 where the sigmas are right).
std::string residualUnits(const host::ModelSpec& model, const fit::FitResult& fit) {
  const char* quantity = model.kind == host::ModelKind::surface ? "z" : "y";
  if (fit.weighted) {
    return std::string(", of the weighted residuals (") + quantity + " - f)/sigma, in units of each point's sigma";
  }
  return std::string(", in the units of ") + quantity;
}

const char* boundName(fit::Bound bound) { return bound == fit::Bound::lower ? "lower" : "upper"; }

template <class T>
nlohmann::ordered_json orNull(const std::optional<T>& value) {
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

// How the data were read: separator, decimal mark, and each quantity's
// column (its header name, null without a header, and 1-based position).
nlohmann::ordered_json columnsJson(const input::ColumnsRead& read) {
  nlohmann::ordered_json columns = nlohmann::ordered_json::object();
  for (const input::ColumnRead& column : read.columns) {
    columns[column.quantity] = {
        {"header", column.header.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(column.header)},
        {"position", column.position}};
  }
  return {{"separator", read.separator}, {"decimal_comma", read.decimalComma}, {"columns", columns}};
}

}  // namespace

std::string fitText(const host::ModelSpec& model, const FitDataSummary& data, const fit::FitResult& fit,
                    const FitStatistics& statistics) {
  std::ostringstream out;
  out << "model        " << model.prefix << " (" << model.alias << ")\n"
      << "data         " << data.source << ", " << data.points << " points"
      << (data.weighted ? ", weighted by their sigma" : "") << "\n";
  if (!data.columns.empty()) out << "columns      " << data.columns << "\n";
  out << "\n";

  const char* statistic = statistics.inference.reference.normal ? "z value" : "t value";
  const char* tail = statistics.inference.reference.normal ? "Pr(>|z|)" : "Pr(>|t|)";
  std::vector<TextRow> parameters{{"parameter", "start", "fitted", "standard error", statistic, tail}};
  for (std::size_t j = 0; j < fit.names.size(); ++j) {
    std::string error = fit.fixed[j] ? "fixed" : fit.standardErrors[j] ? formatDouble(*fit.standardErrors[j]) : "-";
    parameters.push_back({fit.names[j], formatDouble(fit.start[j]), formatDouble(fit.fitted[j]), error,
                          statisticText(statistics, j), tailText(statistics, j)});
  }
  out << textTable(parameters) << '\n';

  // (The label column as wide as the report's, "evaluations  ".)
  // Weighted data: the norms and sums of squares are of the unweighted
  // residuals y - f, the chi-square of the weighted ones.
  if (fit.weighted) {
    out << textTable({{std::string(11, ' '), "norm ||y - f||", "sum of squares (y - f)^2", "chi-square ((y - f)/sigma)^2"},
                      {"initial", formatDouble(fit.initialNorm), formatDouble(squared(fit.initialNorm)),
                       formatDouble(fit.initialChiSquare)},
                      {"final", formatDouble(fit.finalNorm), formatDouble(fit.sumOfSquares()), formatDouble(fit.chiSquare)}});
    out << "(norms and sums of squares of the unweighted residuals y - f; chi-square of the weighted ones)\n";
    if (fit.degreesOfFreedom > 0) {
      out << "reduced chi-square " << formatDouble(fit.chiSquare / fit.degreesOfFreedom) << " (chi-square/(m - p), m - p = "
          << fit.degreesOfFreedom << ")\n";
    }
  } else {
    out << textTable({{std::string(11, ' '), "norm ||r||", "sum of squares"},
                      {"initial", formatDouble(fit.initialNorm), formatDouble(squared(fit.initialNorm))},
                      {"final", formatDouble(fit.finalNorm), formatDouble(fit.sumOfSquares())}});
  }
  out << '\n';
  if (fit.residualStandardDeviation) {
    out << "residual standard deviation " << formatDouble(*fit.residualStandardDeviation) << " on "
        << fit.degreesOfFreedom << " degrees of freedom" << residualUnits(model, fit) << '\n';
  }
  out << conventionText(fit, statistics) << '\n';

  // The correlations of the parameters that have a standard error.
  std::vector<std::size_t> shown;
  for (std::size_t j = 0; j < fit.names.size(); ++j) {
    if (fit.standardErrors[j]) shown.push_back(j);
  }
  if (shown.size() > 1) {
    std::vector<TextRow> correlation{{"correlation"}};
    for (std::size_t b : shown) correlation[0].push_back(fit.names[b]);
    for (std::size_t a : shown) {
      TextRow row{fit.names[a]};
      for (std::size_t b : shown) row.push_back(fit.correlation[a][b] ? correlationText(*fit.correlation[a][b]) : "-");
      correlation.push_back(row);
    }
    out << textTable(correlation) << '\n';
  }
  out << intervalsText(fit, statistics) << '\n' << criteriaText(statistics) << '\n';

  out << "evaluations  " << fit.evaluations << " of a budget of " << fit.budget << '\n'
      << "search       " << fit::engineStopMeaning(fit.status) << " (stop code " << fit.status << ")\n"
      << "stationarity gradient cosine " << formatDouble(fit.gradientCosine)
      << " (max |J_j.r|/(|J_j| |r|) over the free parameters; a minimum has at most "
      << formatDouble(fit::kStationaryCosine) << ")\n"
      << "verdict      " << fit::verdictName(fit.verdict) << ": " << fit.message << '\n';
  for (std::size_t j = 0; j < fit.names.size(); ++j) {
    if (fit.atBound[j] == fit::Bound::none) continue;
    out << "note         " << fit.names[j] << " is on its " << boundName(fit.atBound[j]) << " bound "
        << formatDouble(fit.fitted[j]) << "; its standard error is that of the fit without the bound\n";
  }
  if (!fit.conditionalStandardErrors.empty()) {
    // The second set: with the parameters on their bounds held there.
    std::string held;
    for (std::size_t j = 0; j < fit.names.size(); ++j) {
      if (fit.atBound[j] != fit::Bound::none) held += (held.empty() ? "" : ", ") + fit.names[j];
    }
    out << "standard errors with " << held << " held at the bound (on " << fit.conditionalDegreesOfFreedom
        << " degrees of freedom):";
    for (std::size_t j = 0; j < fit.names.size(); ++j) {
      if (fit.conditionalStandardErrors[j]) {
        out << ' ' << fit.names[j] << ' ' << formatDouble(*fit.conditionalStandardErrors[j]);
      }
    }
    out << '\n';
  }
  return out.str();
}

void addUncertaintyJson(nlohmann::ordered_json& entry, const fit::FitResult& fit) {
  nlohmann::ordered_json errors = nlohmann::ordered_json::object();
  for (std::size_t j = 0; j < fit.names.size(); ++j) errors[fit.names[j]] = orNull(fit.standardErrors[j]);
  entry["standard_errors"] = errors;
  entry["residual_standard_deviation"] = orNull(fit.residualStandardDeviation);
  entry["degrees_of_freedom"] = fit.degreesOfFreedom;
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (const auto& row : fit.correlation) {
    nlohmann::ordered_json values = nlohmann::ordered_json::array();
    for (const std::optional<double>& value : row) values.push_back(orNull(value));
    rows.push_back(values);
  }
  entry["correlation"] = rows;
  entry["undetermined"] = fit.undetermined;
}

std::string fitJson(const host::ModelSpec& model, const fit::FitResult& fit, const FitStatistics& statistics) {
  return fitJsonObject(model, fit, statistics).dump(2) + "\n";
}

nlohmann::ordered_json fitJsonObject(const host::ModelSpec& model, const fit::FitResult& fit,
                                     const FitStatistics& statistics) {
  nlohmann::ordered_json report;
  report["schema_version"] = kFitJsonSchemaVersion;
  report["model"] = model.prefix;
  report["parameters"] = nlohmann::ordered_json::object();
  report["start"] = nlohmann::ordered_json::object();
  for (std::size_t j = 0; j < fit.names.size(); ++j) {
    report["parameters"][fit.names[j]] = fit.fitted[j];
    report["start"][fit.names[j]] = fit.start[j];
  }
  report["initial_norm"] = fit.initialNorm;
  report["final_norm"] = fit.finalNorm;
  report["sum_of_squares"] = fit.sumOfSquares();
  // Keys that do not apply are null: the chi-squares of unweighted data.
  const auto weightedOnly = [&fit](double value) {
    return fit.weighted ? nlohmann::ordered_json(value) : nlohmann::ordered_json(nullptr);
  };
  report["chi_square"] = weightedOnly(fit.chiSquare);
  report["initial_chi_square"] = weightedOnly(fit.initialChiSquare);
  report["reduced_chi_square"] =
      fit.weighted && fit.degreesOfFreedom > 0 ? nlohmann::ordered_json(fit.chiSquare / fit.degreesOfFreedom) : nlohmann::ordered_json(nullptr);
  report["absolute_sigma"] = statistics.absoluteSigma;
  report["number_of_points"] = statistics.points;
  report["data_source"] = statistics.source;
  report["data_columns"] = columnsJson(statistics.columns);
  addUncertaintyJson(report, fit);
  addStatisticsJson(report, fit, statistics);
  nlohmann::ordered_json fixed = nlohmann::ordered_json::array();
  nlohmann::ordered_json atBound = nlohmann::ordered_json::object();
  for (std::size_t j = 0; j < fit.names.size(); ++j) {
    if (fit.fixed[j]) fixed.push_back(fit.names[j]);
    if (fit.atBound[j] != fit::Bound::none) atBound[fit.names[j]] = boundName(fit.atBound[j]);
  }
  report["fixed"] = fixed;
  report["at_bound"] = atBound;
  // The others' errors with the parameters on a bound held there; null when
  // none is on one.
  if (fit.conditionalStandardErrors.empty()) {
    report["conditional_standard_errors"] = nullptr;
  } else {
    nlohmann::ordered_json conditional = nlohmann::ordered_json::object();
    for (std::size_t j = 0; j < fit.names.size(); ++j) {
      conditional[fit.names[j]] = orNull(fit.conditionalStandardErrors[j]);
    }
    report["conditional_standard_errors"] = {{"degrees_of_freedom", fit.conditionalDegreesOfFreedom},
                                             {"standard_errors", conditional}};
  }
  report["evaluations"] = fit.evaluations;
  report["budget"] = fit.budget;
  report["status"] = fit.status;
  report["status_meaning"] = fit::engineStopMeaning(fit.status);
  report["gradient_cosine"] = fit.gradientCosine;
  report["verdict"] = fit::verdictName(fit.verdict);
  report["converged"] = fit.converged;
  report["message"] = fit.message;
  // A non-finite number has no JSON form; nlohmann writes it as null.
  return report;
}

}  // namespace modelhost
