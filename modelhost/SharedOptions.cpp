#include "modelhost/SharedOptions.h"

#include "host/ModuleLoader.h"
#include "modelhost/Plot.h"
#include "modelhost/UsageError.h"

namespace modelhost {

namespace {

const CLI::Validator kNotEmpty(
    [](std::string& value) { return value.empty() ? std::string("an empty value is not allowed") : std::string(); },
    "", "not empty");

}  // namespace

const host::ModelSpec& requireModel(const std::string& name) {
  const host::ModelSpec* model = host::findModel(name);
  if (!model) throw UsageError("unknown model " + input::inputText(name) + " (models: " + host::modelNames() + ")");
  return *model;
}

const host::ModelSpec& requireModel(const std::string& name, host::ModelKind kind) {
  const host::ModelSpec* model = &requireModel(name);
  if (model->kind != kind) {
    throw UsageError(model->prefix + (model->kind == host::ModelKind::curve
                                          ? " is a curve; use 'modelhost eval' or 'modelhost fit'"
                                          : " is a surface; use 'modelhost grid' or 'modelhost fit'"));
  }
  return *model;
}

std::string modulePath(const std::string& option) {
  return option.empty() ? host::defaultModulePath() : option;
}

void addModelArgument(CLI::App* command, std::string& model) {
  std::string names;
  for (const host::ModelSpec& spec : host::models()) {
    if (!names.empty()) names += ", ";
    names += spec.prefix + " (" + spec.alias + ")";
  }
  command->add_option("MODEL", model, names)->required();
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
  addValueOption(command, "--module", module,
                 "Path of the model module (default: beside modelhost, else the installed module folder)");
}

}  // namespace modelhost

namespace modelhost {

CLI::Option* addValueOption(CLI::App* command, const std::string& name, std::string& value,
                            const std::string& help) {
  return command->add_option(name, value, help)->check(kNotEmpty);
}

CLI::Option* addValueOption(CLI::App* command, const std::string& name,
                            std::vector<std::string>& values, const std::string& help) {
  return command->add_option(name, values, help)->check(kNotEmpty);
}

void addPlotOption(CLI::App* command, PlotOption& plot, const std::string& help) {
  if (plotsAvailable()) {
    plot.option = addValueOption(command, "--plot", plot.path, help);
  } else {
    // Left out of the help as an option of a hidden group: a hidden option
    // itself would have no name in CLI11's messages, and would end the help
    // with a second blank line.
    plot.option = command->add_option_group("")->add_option("--plot", plot.path, help);
  }
}

}  // namespace modelhost
