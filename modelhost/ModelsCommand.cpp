// modelhost models: the catalog, as a table or as JSON, for people and for
// scripts that need the list of models and what is known of each.
#include <iomanip>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "host/ModelCatalog.h"
#include "modelhost/CheckedOutput.h"
#include "modelhost/NumberFormat.h"
#include "modelhost/Subcommands.h"
#include "modelhost/UsageError.h"

namespace modelhost {

namespace {

const char* kindName(host::ModelKind kind) {
  return kind == host::ModelKind::curve ? "curve" : "surface";
}

const char* expectedName(host::ExpectedEnd end) {
  switch (end) {
    case host::ExpectedEnd::minimum: return "minimum";
    case host::ExpectedEnd::frozen: return "frozen";
    case host::ExpectedEnd::runaway: return "runaway";
  }
  return "unknown";
}

std::string table() {
  std::ostringstream out;
  out << std::left;
  auto row = [&out](const std::string& model, const std::string& alias, const std::string& kind,
                    const std::string& parameters, const std::string& points,
                    const std::string& data, const std::string& initial,
                    const std::string& minimum) {
    out << std::setw(12) << model << std::setw(12) << alias << std::setw(9) << kind
        << std::setw(12) << parameters << std::setw(8) << points << std::setw(14) << data
        << std::setw(11) << initial << minimum << '\n';
  };
  row("model", "alias", "kind", "parameters", "points", "data", "f(x0)", "minimum");
  for (const host::ModelSpec& model : host::models()) {
    const bool curve = model.kind == host::ModelKind::curve;
    row(model.prefix, model.alias, kindName(model.kind), std::to_string(model.parameters.size()),
        curve ? std::to_string(model.abscissae.size()) : "-",
        model.dataFile.empty() ? "-" : model.dataFile,
        model.published ? formatDouble(model.published->initialSumOfSquares) : "-",
        model.published ? formatDouble(model.published->minimumSumOfSquares) : "-");
  }
  return out.str();
}

std::string json() {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const host::ModelSpec& model : host::models()) {
    nlohmann::ordered_json entry;
    entry["model"] = model.prefix;
    entry["alias"] = model.alias;
    entry["kind"] = kindName(model.kind);
    entry["parameters"] = nlohmann::ordered_json::array();
    for (const host::ParameterSpec& parameter : model.parameters) {
      entry["parameters"].push_back(
          {{"name", parameter.name}, {"property", parameter.property}, {"start", parameter.start}});
    }
    if (model.kind == host::ModelKind::curve) entry["abscissae"] = model.abscissae;
    if (!model.dataFile.empty()) entry["data"] = model.dataFile;
    if (model.published) {
      nlohmann::ordered_json published;
      published["initial_sum_of_squares"] = model.published->initialSumOfSquares;
      published["minimum_sum_of_squares"] = model.published->minimumSumOfSquares;
      published["hard_starts"] = nlohmann::ordered_json::array();
      for (const host::NamedStart& start : model.published->hardStarts) {
        published["hard_starts"].push_back(
            {{"name", start.name}, {"start", start.values}, {"expected", expectedName(start.expected)}});
      }
      if (model.published->certifiedMinimumSumOfSquares) {
        published["certified_minimum_sum_of_squares"] = *model.published->certifiedMinimumSumOfSquares;
      }
      if (model.published->limitAtInfinity) {
        published["limit_at_infinity"] = *model.published->limitAtInfinity;
      }
      entry["published"] = published;
    }
    list.push_back(entry);
  }
  return list.dump(2) + "\n";
}

}  // namespace

void addModelsCommand(CLI::App& app, Action* chosen) {
  auto asJson = std::make_shared<bool>(false);
  CLI::App* models = app.add_subcommand("models", "List the models and what is published of each");
  models->add_flag("--json", *asJson, "Print one JSON array with every model's facts");
  models->callback([asJson, chosen] {
    *chosen = [asJson](std::istream&, std::ostream& out) {
      writeChecked(out, *asJson ? json() : table());
      return kExitOk;
    };
  });
}

}  // namespace modelhost
