// The subcommands of modelhost. Each registers its options on the app and
// returns the action to run once parsing has succeeded.
#pragma once

#include <functional>
#include <ostream>

#include <CLI/CLI.hpp>

namespace modelhost {

// Returns the exit status; bad input is thrown as UsageError instead.
using Action = std::function<int(std::ostream& out)>;

// Sets *chosen to the subcommand's action when it is the one invoked.
void addEvalCommand(CLI::App& app, Action* chosen);
void addGridCommand(CLI::App& app, Action* chosen);
void addFitCommands(CLI::App& app, Action* chosen);  // fit and minima, where built
void addModelsCommand(CLI::App& app, Action* chosen);

}  // namespace modelhost
