// What the subcommands that load the module share: the MODEL argument and
// the --module option, and how each is resolved.
#pragma once

#include <string>

#include <CLI/CLI.hpp>

#include "host/ModelCatalog.h"

namespace modelhost {

// The model by name, or UsageError.
const host::ModelSpec& requireModel(const std::string& name, host::ModelKind kind);

// The --module option's path, defaulting to host::defaultModulePath().
std::string modulePath(const std::string& option);

// The options every subcommand that loads the module shares: the MODEL
// argument (its help listing the catalog's models of that kind) and --module.
void addModelArgument(CLI::App* command, std::string& model, host::ModelKind kind);
void addModuleOption(CLI::App* command, std::string& module);

}  // namespace modelhost
