// modelhost eval: one curve evaluated at a list of abscissae, printed as CSV.
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>

#include "host/CurveCall.h"
#include "input/NumberParsing.h"
#include "input/TextInput.h"
#include "modelhost/CsvOutput.h"
#include "modelhost/ParameterOptions.h"
#include "modelhost/SharedOptions.h"
#include "modelhost/Subcommands.h"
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
  for (std::string_view field : input::splitFields(list, ',')) {
    // Blanks around a value are ignored, as in files.
    field = input::trimBlanks(field);
    const input::ParsedNumber number = input::parseDecimal(field);
    if (number.problem != input::NumberProblem::none) {
      throw UsageError("--t: " + input::inputText(field) + " " + input::numberProblemText(number.problem));
    }
    t.push_back(number.value);
  }
  return t;
}

// One abscissa per line, blanks around it ignored; blank lines, '#'
// comments and a header "t" skipped.
std::vector<double> fileAbscissae(const std::string& path, std::istream& in) {
  const std::string source = input::sourceName(path);
  input::NumberColumn t;
  bool first = true;
  const int lines = input::readTextLines(path, in, [&](int number, std::string_view text) {
    if (!input::isDataLine(text)) return;
    text = input::trimBlanks(text);
    const bool header = first && text == "t";
    first = false;
    if (header) return;
    const input::ParsedNumber value = input::parseDecimal(text);
    if (value.problem != input::NumberProblem::none) {
      throw UsageError(source + " line " + std::to_string(number) + ": " + input::inputText(text) + " " +
                       input::numberProblemText(value.problem));
    }
    t.push(value.value);
  });
  if (t.empty()) throw UsageError(source + " holds no abscissae");
  return t.take(source, lines);
}

int runEval(const EvalOptions& options, std::istream& in, std::ostream& out) {
  const host::ModelSpec& model = requireModel(options.model, host::ModelKind::curve);
  const std::vector<double> parameters = applyParameters(model, options.parameters);
  const std::vector<double> t = !options.abscissaList.empty()   ? listAbscissae(options.abscissaList)
                                : !options.abscissaFile.empty() ? fileAbscissae(options.abscissaFile, in)
                                                                : model.abscissae;
  const host::ModelModule module(modulePath(options.module));
  std::optional<host::CurveCall> call;
  try {
    call.emplace(module.entries(model.prefix), model, t);
  } catch (const std::bad_alloc&) {
    throw std::runtime_error("out of memory laying out " + std::to_string(t.size()) + " abscissae for " +
                             model.prefix);
  }
  call->sizeInit();
  const auto y = call->evaluate(parameters);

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
