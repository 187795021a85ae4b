// The subcommands of modelhost. Each registers its options on the app and
// returns the action to run once parsing has succeeded.
#pragma once

#include <functional>
#include <istream>
#include <ostream>

#include <CLI/CLI.hpp>

namespace modelhost {

// Returns the exit status; bad input is thrown as UsageError instead. in is
// what "-" as a file name reads; everything written to out goes through
// writeChecked.
using Action = std::function<int(std::istream& in, std::ostream& out)>;

// Sets *chosen to the subcommand's action when it is the one invoked.
void addEvalCommand(CLI::App& app, Action* chosen);
void addGridCommand(CLI::App& app, Action* chosen);
void addFitCommands(CLI::App& app, Action* chosen);  // fit and minima, where built
// batch: many data sets fitted as fit fits one; scan: a curve from many
// random starts.
void addBatchCommand(CLI::App& app, Action* chosen);
void addScanCommand(CLI::App& app, Action* chosen);
void addModelsCommand(CLI::App& app, Action* chosen);
void addTraceCommand(CLI::App& app, Action* chosen);
// Last: its help lists the subcommands added before it.
void addHelpCommand(CLI::App& app, Action* chosen);

}  // namespace modelhost
