#include "modelhost/Modelhost.h"

#include <algorithm>
#include <new>
#include <sstream>

#include "host/ModuleLoader.h"
#include "input/InputError.h"
#include "modelhost/CheckedOutput.h"
#include "modelhost/Subcommands.h"
#include "modelhost/UnknownOption.h"
#include "modelhost/UsageError.h"

namespace modelhost {

namespace {

// Messages stay on one short printable line, whatever the library
// underneath produced or quoted from the input.
std::string oneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  std::replace(text.begin(), text.end(), '\r', ' ');
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return input::printable(text, 300);
}

std::string subcommandNames(CLI::App& app) {
  std::string names;
  for (const CLI::App* command : app.get_subcommands([](CLI::App*) { return true; })) {
    if (command->get_name().empty()) continue;  // an option group
    if (!names.empty()) names += ", ";
    names += command->get_name();
  }
  return names;
}

// What was wrong with the command line, in the order it was given. A word
// meant as an option that no option of its place has is named first.
std::string parseErrorText(CLI::App& app, const CLI::ParseError& error) {
  for (const std::string& word : app.remaining()) {
    if (looksLikeOption(word)) return unknownOptionText(word, app);
  }
  for (CLI::App* command : app.get_subcommands()) {
    for (const std::string& word : command->remaining(true)) {
      if (looksLikeOption(word)) return unknownOptionText(word, *command);
    }
  }
  if (app.get_subcommands().empty()) {
    // No subcommand was recognised: the first word is meant for one.
    for (const std::string& word : app.remaining()) {
      if (!word.empty() && word.front() != '-') {
        return "unknown subcommand " + input::inputText(word) + " (subcommands: " + subcommandNames(app) + ")";
      }
    }
    if (dynamic_cast<const CLI::RequiredError*>(&error)) {
      return "a subcommand is required (subcommands: " + subcommandNames(app) + ")";
    }
  }
  if (dynamic_cast<const CLI::ExtrasError*>(&error)) {
    // CLI11 lists them from the end (it parses a reversed list).
    const std::vector<std::string> extras = app.remaining(true);
    std::string text = extras.size() == 1 ? "the following argument was not expected:"
                                          : "the following arguments were not expected:";
    for (const std::string& extra : extras) text += " " + extra;
    return text;
  }
  return error.what();
}

}  // namespace

int run(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out,
        std::ostream& err) {
  CLI::App app("Command-line host for the testmodels module", "modelhost");
  app.require_subcommand(1);
  app.set_version_flag("--version", "modelhost " TESTMODELS_VERSION);
  Action action;
  addEvalCommand(app, &action);
  addGridCommand(app, &action);
  addFitCommands(app, &action);
  addBatchCommand(app, &action);
  addScanCommand(app, &action);
  addModelsCommand(app, &action);
  addTraceCommand(app, &action);
  addHelpCommand(app, &action);

  try {
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    app.parse(reversed);
  } catch (const CLI::ParseError& error) {
    if (error.get_exit_code() == 0) {  // --help
      std::ostringstream help;
      app.exit(error, help, err);
      try {
        writeChecked(out, help.str());
        flushChecked(out);
      } catch (const OutputError& failure) {
        err << "modelhost: " << oneLine(failure.what()) << '\n';
        return kExitFailure;
      }
      return kExitOk;
    }
    err << "modelhost: " << oneLine(parseErrorText(app, error)) << '\n';
    return kExitUsage;
  }

  // Bad input (bad arguments, UsageError, among it) and a module that
  // cannot be used are the caller's to mend (status 2); a failed plot or
  // anything else is a failure of the work.
  auto fail = [&err](const std::exception& error, int status) {
    err << "modelhost: " << oneLine(error.what()) << '\n';
    return status;
  };
  try {
    const int status = action(in, out);
    flushChecked(out);
    return status;
  } catch (const input::InputError& error) {
    return fail(error, kExitUsage);
  } catch (const host::ModuleError& error) {
    return fail(error, kExitUsage);
  } catch (const std::bad_alloc&) {
    err << "modelhost: out of memory\n";
    return kExitFailure;
  } catch (const std::exception& error) {
    return fail(error, kExitFailure);
  }
}

}  // namespace modelhost
