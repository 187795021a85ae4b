// modelhost eval: one curve evaluated at a list of abscissae, printed as CSV.
#include <memory>

#include "host/CurveCall.h"
#include "modelhost/CsvOutput.h"
#include "modelhost/NumberParsing.h"
#include "modelhost/ParameterOptions.h"
#include "modelhost/SharedOptions.h"
#include "modelhost/Subcommands.h"
#include "modelhost/TextInput.h"
#include "modelhost/UsageError.h"

namespace modelhost {

namespace {

struct EvalOptions {
  std::string model;
  std::string module;
  std::vector<std::string> parameters;
  std::string abscissaList;
  std::string abscissaFile;
};

std::vector<double> listAbscissae(const std::string& list) {
  std::vector<double> t;
  for (std::string_view field : splitFields(list, ',')) {
    const auto value = parseFiniteDouble(field);
    if (!value) throw UsageError("--t: " + inputText(field) + " is not a finite number");
    t.push_back(*value);
  }
  return t;
}

// One abscissa per line; blank lines, '#' comments and a header "t" skipped.
std::vector<double> fileAbscissae(const std::string& path, std::istream& in) {
  std::vector<double> t;
  const std::string source = sourceName(path);
  const auto lines = dataLines(readTextLines(path, in));
  for (const TextLine& line : lines) {
    if (t.empty() && &line == &lines.front() && line.text == "t") continue;
    const auto value = parseFiniteDouble(line.text);
    if (!value) {
      throw UsageError(source + " line " + std::to_string(line.number) + ": " + inputText(line.text) +
                       " is not a finite number");
    }
    t.push_back(*value);
  }
  if (t.empty()) throw UsageError(source + " holds no abscissae");
  return t;
}

int runEval(const EvalOptions& options, std::istream& in, std::ostream& out) {
  const host::ModelSpec& model = requireModel(options.model, host::ModelKind::curve);
  const std::vector<double> parameters = applyParameters(model, options.parameters);
  const std::vector<double> t = !options.abscissaList.empty()   ? listAbscissae(options.abscissaList)
                                : !options.abscissaFile.empty() ? fileAbscissae(options.abscissaFile, in)
                                                                : model.abscissae;
  const host::ModelModule module(modulePath(options.module));
  host::CurveCall call(module.entries(model.prefix), model, t);
  call.sizeInit();
  const auto y = call.evaluate(parameters);

  CsvWriter csv(out, "t,y");
  for (std::size_t i = 0; i < t.size(); ++i) csv.row({t[i], y[i]});
  csv.finish();
  return kExitOk;
}

}  // namespace

void addEvalCommand(CLI::App& app, Action* chosen) {
  auto options = std::make_shared<EvalOptions>();
  CLI::App* eval = app.add_subcommand("eval", "Evaluate a curve model at its abscissae (CSV t,y)");
  addModelArgument(eval, options->model, host::ModelKind::curve);
  addModuleOption(eval, options->module);
  addValueOption(eval, "--param", options->parameters, "NAME=VALUE, e.g. x1=0.4 (repeatable)");
  auto* list = addValueOption(eval, "--t", options->abscissaList, "Comma-separated abscissae");
  addValueOption(eval, "--t-file", options->abscissaFile, "File with one abscissa per line ('-': standard input)")
      ->excludes(list);
  eval->callback([options, chosen] {
    *chosen = [options](std::istream& in, std::ostream& out) { return runEval(*options, in, out); };
  });
}

}  // namespace modelhost
