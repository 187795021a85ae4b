// What the subcommands share: the MODEL argument and the --module option,
// and how each is resolved; options whose empty value is refused; --plot.
#pragma once

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "host/ModelCatalog.h"

namespace modelhost {

// The model by name, of the given kind or of either, or UsageError.
const host::ModelSpec& requireModel(const std::string& name, host::ModelKind kind);
const host::ModelSpec& requireModel(const std::string& name);

// The --module option's path, defaulting to host::defaultModulePath().
std::string modulePath(const std::string& option);

// The options every subcommand that loads the module shares: the MODEL
// argument (its help listing the catalog's models of that kind) and --module.
void addModelArgument(CLI::App* command, std::string& model, host::ModelKind kind);
void addModelArgument(CLI::App* command, std::string& model);  // either kind
void addModuleOption(CLI::App* command, std::string& module);

// An option taking a value, where an empty value is refused as a bad one
// rather than taken for "not given".
CLI::Option* addValueOption(CLI::App* command, const std::string& name, std::string& value,
                            const std::string& help);
CLI::Option* addValueOption(CLI::App* command, const std::string& name,
                            std::vector<std::string>& values, const std::string& help);

// --plot FILE. Where the build draws no plots it is left out of the help,
// and giving it at all (even empty) is refused before any work.
struct PlotOption {
  std::string path;
  CLI::Option* option = nullptr;
  bool requested() const { return option && option->count() > 0; }
};
void addPlotOption(CLI::App* command, PlotOption& plot, const std::string& help);

}  // namespace modelhost
