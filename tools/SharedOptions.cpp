/*
 * Registers the MODEL argument and the --module option, and resolves their values after parsing.
 * The add functions only bind strings that CLI11 fills in later; requireModel and modulePath turn
 * those strings into a catalog entry and a path.
 */
#include "tools/SharedOptions.h"

#include "host/ModuleLoader.h"
#include "tools/UsageError.h"

namespace modelhost {

// An unknown name and a model of the wrong kind both end in a UsageError, so the returned
// reference has the requested kind.
const host::ModelSpec& requireModel(const std::string& name, host::ModelKind kind) {
  const host::ModelSpec* model = host::findModel(name);
  if (!model) throw UsageError("unknown model " + inputText(name) + " (models: " + host::modelNames() + ")");
  if (model->kind != kind) {
    throw UsageError(model->prefix + (model->kind == host::ModelKind::curve
                                          ? " is a curve; use 'modelhost eval' or 'modelhost fit'"
                                          : " is a surface; use 'modelhost grid'"));
  }
  return *model;
}

// An empty string means the option was not given.
std::string modulePath(const std::string& option) {
  return option.empty() ? host::defaultModulePath() : option;
}

void addModelArgument(CLI::App* command, std::string& model, host::ModelKind kind) {
  std::string names;
  for (const host::ModelSpec& spec : host::models()) {
    if (spec.kind != kind) continue;
    if (!names.empty()) names += ", ";
    names += spec.prefix + " (" + spec.alias + ")";
  }
  command->add_option("MODEL", model, names)->required();
}

void addModuleOption(CLI::App* command, std::string& module) {
  command->add_option("--module", module,
                      "Path of the model module (default: beside modelhost, else the installed module folder)");
}

}  // namespace modelhost
