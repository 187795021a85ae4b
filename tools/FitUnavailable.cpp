// Builds without cminpack (the Windows cross build: Debian has no mingw
// cminpack) keep the fit subcommands' names so that asking for them gets a
// clear answer rather than "unknown subcommand".
#include "tools/Subcommands.h"
#include "tools/UsageError.h"

namespace modelhost {

void addFitCommands(CLI::App& app, Action* chosen) {
  for (const char* name : {"fit", "minima"}) {
    // Answered, but not offered in the help.
    CLI::App* command = app.add_subcommand(name, "Not in this build (needs cminpack)");
    command->group("");
    command->allow_extras();
    command->callback([chosen, name = std::string(name)] {
      *chosen = [name](std::istream&, std::ostream&) -> int {
        throw UsageError(name + " is not part of this build of modelhost: it needs cminpack");
      };
    });
  }
}

}  // namespace modelhost
