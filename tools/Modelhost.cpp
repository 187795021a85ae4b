/*
 * Parses the command line, runs the chosen subcommand and turns exceptions into a one-line message
 * and an exit status. Parsing and work are separate phases: a subcommand's callback stores its
 * action while parsing, and run calls it afterwards. The helpers before run register and resolve
 * the model and module options.
 */
#include "tools/Modelhost.h"

#include <algorithm>

#include "host/ModuleLoader.h"
#include "tools/Subcommands.h"
#include "tools/UsageError.h"

namespace modelhost {

namespace {

// Messages stay on one line, whatever the library underneath produced.
std::string oneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  std::replace(text.begin(), text.end(), '\r', ' ');
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

// The hint follows the kind of the model found, not the kind asked for, so a surface given to a
// curve command is pointed to grid.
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

std::string modulePath(const std::string& option) {
  return option.empty() ? host::defaultModulePath() : option;
}

// CLI11 writes to model during parsing, so the string must outlive this call.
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
  command->add_option("--module", module, "Path of the model module (default: beside modelhost)");
}

int run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  CLI::App app("Command-line host for the testmodels module", "modelhost");
  app.require_subcommand(1);
  // The callbacks hold a pointer to this variable, so it has to stay in place until parsing is
  // over.
  Action action;
  addEvalCommand(app, &action);
  addGridCommand(app, &action);
  addFitCommands(app, &action);

  try {
    // CLI11 takes a vector of arguments last first: {"grid", "NAME"} must be passed as {"NAME",
    // "grid"}.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    app.parse(reversed);
  } catch (const CLI::ParseError& error) {
    // CLI11 reports a help request as a ParseError with code 0; exit prints the help and returns
    // the status.
    if (error.get_exit_code() == 0) return app.exit(error, out, err);  // --help
    err << "modelhost: " << oneLine(error.what()) << '\n';
    return kExitUsage;
  }

  // Bad input and a module that cannot be used are the caller's to mend
  // (status 2); a failed plot or anything else is a failure of the work.
  auto fail = [&err](const std::exception& error, int status) {
    err << "modelhost: " << oneLine(error.what()) << '\n';
    return status;
  };
  // The specific handlers must precede std::exception, which would otherwise catch a UsageError
  // and return 1 instead of 2.
  try {
    return action(out);
  } catch (const UsageError& error) {
    return fail(error, kExitUsage);
  } catch (const host::ModuleError& error) {
    return fail(error, kExitUsage);
  } catch (const std::exception& error) {
    return fail(error, kExitFailure);
  }
}

}  // namespace modelhost
