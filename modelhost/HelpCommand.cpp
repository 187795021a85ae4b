// modelhost help [SUBCOMMAND]: the help that --help shows, of modelhost or
// of one subcommand.
#include <memory>
#include <string>

#include "modelhost/CheckedOutput.h"
#include "modelhost/Subcommands.h"
#include "modelhost/UsageError.h"

namespace modelhost {

namespace {

std::string subcommandList(const CLI::App& app) {
  std::string names;
  for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; })) {
    if (command->get_name().empty()) continue;  // an option group
    if (!names.empty()) names += ", ";
    names += command->get_name();
  }
  return names;
}

}  // namespace

void addHelpCommand(CLI::App& app, Action* chosen) {
  auto subcommand = std::make_shared<std::string>();
  const std::string others = subcommandList(app);
  CLI::App* help = app.add_subcommand("help", "Print the help of modelhost, or of one subcommand");
  help->add_option("SUBCOMMAND", *subcommand, "The subcommand whose help to print (" + others + ", help)");
  CLI::App* top = &app;
  help->callback([top, subcommand, chosen] {
    *chosen = [top, subcommand](std::istream&, std::ostream& out) {
      if (subcommand->empty()) {
        writeChecked(out, top->get_formatter()->make_help(top, top->get_name(), CLI::AppFormatMode::Normal));
        return kExitOk;
      }
      const CLI::App* command = nullptr;
      for (const CLI::App* candidate : top->get_subcommands([](const CLI::App*) { return true; })) {
        if (!candidate->get_name().empty() && candidate->get_name() == *subcommand) command = candidate;
      }
      if (!command) {
        throw UsageError("unknown subcommand " + input::inputText(*subcommand) + " (subcommands: " +
                         subcommandList(*top) + ")");
      }
      writeChecked(out, command->help(top->get_name()));
      return kExitOk;
    };
  });
}

}  // namespace modelhost
