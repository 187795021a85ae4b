#include "modelhost/MinimaTable.h"

#include <cmath>
#include <limits>
#include <iomanip>
#include <sstream>

#include <nlohmann/json.hpp>

#include "input/CurveData.h"
#include "modelhost/FitReport.h"
#include "modelhost/TextTable.h"

namespace modelhost {

namespace {

bool closeTo(double value, double reference, double tolerance) {
  return std::fabs(value - reference) < tolerance * std::fabs(reference);
}

// As many digits as the reference is given to.
int digitsOf(const ReferenceStart& reference) {
  return static_cast<int>(std::lround(-std::log10(reference.tolerance)));
}

std::string scientific(double value, int digits) {
  std::ostringstream out;
  out << std::scientific << std::setprecision(digits) << value;
  return out.str();
}

}  // namespace

std::vector<ReferenceStart> referenceStarts(const host::ModelSpec& model) {
  // The collection prints six digits: agreement to five is a relative
  // difference below 1e-5. NIST certifies eleven.
  constexpr double kPublishedTolerance = 1e-5;
  constexpr double kCertifiedTolerance = 1e-10;
  const host::PublishedFit& published = *model.published;
  const ReferenceStart minimum =
      published.certifiedMinimumSumOfSquares
          ? ReferenceStart{"", {}, fit::FitVerdict::minimum,
                           *published.certifiedMinimumSumOfSquares, kCertifiedTolerance,
                           "certified"}
          : ReferenceStart{"", {}, fit::FitVerdict::minimum, published.minimumSumOfSquares,
                           kPublishedTolerance, "published"};

  std::vector<ReferenceStart> rows;
  ReferenceStart standard = minimum;
  standard.label = "x0";
  standard.values = host::startValues(model);
  rows.push_back(standard);
  for (const host::NamedStart& start : published.hardStarts) {
    ReferenceStart row = minimum;
    row.label = start.name;
    row.values = start.values;
    if (start.expected == host::ExpectedEnd::frozen) {
      row.expected = fit::FitVerdict::frozen;
    } else if (start.expected == host::ExpectedEnd::runaway) {
      row = {start.name, start.values, fit::FitVerdict::runaway,
             published.limitAtInfinity.value_or(std::numeric_limits<double>::quiet_NaN()),
             kPublishedTolerance, "published limit"};
    }
    rows.push_back(row);
  }
  return rows;
}

bool meetsReference(const ReferenceStart& reference, const fit::FitResult& fit) {
  if (fit.verdict != reference.expected) return false;
  if (reference.expected == fit::FitVerdict::frozen) return true;
  return closeTo(fit.sumOfSquares(), reference.sumOfSquares, reference.tolerance);
}

std::vector<MinimaRow> runMinimaTable(const host::ModelModule& module) {
  std::vector<MinimaRow> rows;
  // Every curve with built-in data and published results for it.
  for (const host::ModelSpec& model : host::models()) {
    if (!model.published || model.dataFile.empty()) continue;
    const input::CurveData data = input::builtinCurveData(model.dataFile);
    const host::ModelEntries entries = module.entries(model.prefix);
    for (const ReferenceStart& reference : referenceStarts(model)) {
      MinimaRow row{model.prefix, reference,
                    fit::fitCurve(entries, model, {data.t, data.y}, reference.values)};
      row.met = meetsReference(reference, row.fit);
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

std::string minimaText(const std::vector<MinimaRow>& rows) {
  std::vector<TextRow> table{
      {"model", "start", "sum of squares", "published", "expected", "verdict", "evals", "as expected"}};
  for (const MinimaRow& row : rows) {
    table.push_back({row.prefix, row.reference.label, scientific(row.fit.sumOfSquares(), 9),
                     scientific(row.reference.sumOfSquares, digitsOf(row.reference)),
                     fit::verdictName(row.reference.expected), fit::verdictName(row.fit.verdict),
                     std::to_string(row.fit.evaluations), row.met ? "yes" : "NO"});
  }
  std::ostringstream out;
  out << textTable(table);
  out << '\n';
  for (const MinimaRow& row : rows) {
    if (row.fit.verdict != fit::FitVerdict::minimum || !row.met) {
      out << row.prefix << " from " << row.reference.label << ": " << row.fit.message << '\n';
    }
  }
  return out.str();
}

std::string minimaJson(const std::vector<MinimaRow>& rows) {
  nlohmann::ordered_json report = nlohmann::ordered_json::array();
  for (const MinimaRow& row : rows) {
    nlohmann::ordered_json entry;
    entry["model"] = row.prefix;
    entry["start"] = row.reference.label;
    entry["start_values"] = row.reference.values;
    entry["sum_of_squares"] = row.fit.sumOfSquares();
    entry["published"] = row.reference.sumOfSquares;
    entry["published_as"] = row.reference.source;
    entry["expected"] = fit::verdictName(row.reference.expected);
    entry["verdict"] = fit::verdictName(row.fit.verdict);
    addUncertaintyJson(entry, row.fit);
    entry["evaluations"] = row.fit.evaluations;
    entry["message"] = row.fit.message;
    entry["as_expected"] = row.met;
    report.push_back(std::move(entry));
  }
  return report.dump(2) + "\n";
}

}  // namespace modelhost
