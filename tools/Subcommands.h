// The subcommands of modelhost. Each registers its options on the app and
// returns the action to run once parsing has succeeded.
#pragma once

#include <functional>
#include <ostream>

#include <CLI/CLI.hpp>

#include "host/ModelCatalog.h"

namespace modelhost {

// Returns the exit status; bad input is thrown as UsageError instead.
using Action = std::function<int(std::ostream& out)>;

// Sets *chosen to the subcommand's action when it is the one invoked.
void addEvalCommand(CLI::App& app, Action* chosen);
void addGridCommand(CLI::App& app, Action* chosen);
void addFitCommands(CLI::App& app, Action* chosen);  // fit and minima, where built

// Shared by the subcommands: the model by name, or UsageError.
const host::ModelSpec& requireModel(const std::string& name, host::ModelKind kind);

// The --module option's path, defaulting to the module beside the program.
std::string modulePath(const std::string& option);

// The options every subcommand that loads the module shares: the MODEL
// argument (its help listing the catalog's models of that kind) and --module.
void addModelArgument(CLI::App* command, std::string& model, host::ModelKind kind);
void addModuleOption(CLI::App* command, std::string& module);

}  // namespace modelhost
