// modelhost models: the catalog, as a table or as JSON, for people and for
// scripts that need the list of models and what is known of each.
#include "modelhost/ModelsCommand.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "host/ModelCatalog.h"
#include "modelhost/CheckedOutput.h"
#include "modelhost/NumberFormat.h"
#include "modelhost/Subcommands.h"
#include "modelhost/TextTable.h"
#include "modelhost/UsageError.h"

namespace modelhost {

namespace {

const char* kindName(host::ModelKind kind) {
  // Two-way choice: a kind other than curve is shown as "surface", so a third kind would need its
  // own case here.
  return kind == host::ModelKind::curve ? "curve" : "surface";
}

const char* expectedName(host::ExpectedEnd end) {
  switch (end) {
    case host::ExpectedEnd::minimum: return "minimum";
    case host::ExpectedEnd::frozen: return "frozen";
    case host::ExpectedEnd::runaway: return "runaway";
  }
  // Reached only for a value outside the three cases; without it the function would end with no
  // result.
  return "unknown";
}

std::string json() {
  // The ordered variant keeps keys in the order they are assigned, so the statements below fix the
  // order of the fields in the output.
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const host::ModelSpec& model : host::models()) {
    nlohmann::ordered_json entry;
    entry["model"] = model.prefix;
    entry["alias"] = model.alias;
    entry["kind"] = kindName(model.kind);
    entry["parameters"] = nlohmann::ordered_json::array();
    for (const host::ParameterSpec& parameter : model.parameters) {
      // The list of name and value pairs becomes one JSON object, since each inner pair starts
      // with a string.
      entry["parameters"].push_back(
          {{"name", parameter.name}, {"property", parameter.property}, {"start", parameter.start}});
    }
    // What a model lacks is left out rather than written as null, here and for the data file, the
    // published facts and the two optional sums, so a reader must test for the key.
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
  // An indent of two spaces, and a final newline because dump adds none. Numbers that are not
  // finite would come out as null.
  return list.dump(2) + "\n";
}

}  // namespace

std::string modelsTable(const std::vector<host::ModelSpec>& models) {
  std::vector<TextRow> rows{{"model", "alias", "kind", "parameters", "points", "data", "f(x0)", "minimum"}};
  for (const host::ModelSpec& model : models) {
    const bool curve = model.kind == host::ModelKind::curve;
    // Each row has eight cells in the order of the heading row, so a column is added or moved in
    // both places. "-" marks what a model does not have: a surface shows it for points, and a
    // model without published values shows it in both of the last columns.
    rows.push_back({model.prefix, model.alias, kindName(model.kind), std::to_string(model.parameters.size()),
                    curve ? std::to_string(model.abscissae.size()) : "-",
                    model.dataFile.empty() ? "-" : model.dataFile,
                    model.published ? formatDouble(model.published->initialSumOfSquares) : "-",
                    model.published ? formatDouble(model.published->minimumSumOfSquares) : "-"});
  }
  return textTable(rows);
}

void addModelsCommand(CLI::App& app, Action* chosen) {
  // The flag's variable is shared because parsing writes to it, and the action reads it, after
  // this function has returned; a local bool would be gone by then.
  auto asJson = std::make_shared<bool>(false);
  CLI::App* models = app.add_subcommand("models", "List the models and what is published of each");
  models->add_flag("--json", *asJson, "Print one JSON array with every model's facts");
  // Parsing only stores the action in chosen, which must therefore outlive the parse; the catalog
  // is read and printed when the caller runs that action.
  models->callback([asJson, chosen] {
    *chosen = [asJson](std::istream&, std::ostream& out) {
      writeChecked(out, *asJson ? json() : modelsTable(host::models()));
      return kExitOk;
    };
  });
}

}  // namespace modelhost
