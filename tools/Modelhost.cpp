#include "tools/Modelhost.h"

#include <algorithm>

#include "host/ModuleLoader.h"
#include "tools/Commands.h"
#include "tools/Plot.h"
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

int run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  CLI::App app("Command-line host for the testmodels module", "modelhost");
  app.require_subcommand(1);
  Action action;
  addEvalCommand(app, &action);
  addGridCommand(app, &action);
  addFitCommands(app, &action);

  try {
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    app.parse(reversed);
  } catch (const CLI::ParseError& error) {
    if (error.get_exit_code() == 0) return app.exit(error, out, err);  // --help
    err << "modelhost: " << oneLine(error.what()) << '\n';
    return kExitUsage;
  }

  try {
    return action(out);
  } catch (const UsageError& error) {
    err << "modelhost: " << oneLine(error.what()) << '\n';
    return kExitUsage;
  } catch (const PlotError& error) {
    err << "modelhost: " << oneLine(error.what()) << '\n';
    return kExitFailure;
  } catch (const host::ModuleError& error) {
    err << "modelhost: " << oneLine(error.what()) << '\n';
    return kExitUsage;
  } catch (const std::exception& error) {
    err << "modelhost: " << oneLine(error.what()) << '\n';
    return kExitFailure;
  }
}

}  // namespace modelhost
