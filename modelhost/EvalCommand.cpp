// modelhost eval: one curve evaluated at a list of abscissae, printed as CSV.
#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>

#include "host/CurveCall.h"
#include "modelhost/CallOptions.h"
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

int runEval(const EvalOptions& options, std::istream& in, std::ostream& out) {
  const host::ModelSpec& model = requireModel(options.model, host::ModelKind::curve);
  const std::vector<double> parameters = applyParameters(model, options.parameters);
  const std::vector<double> t = !options.abscissaList.empty()   ? listAbscissae(options.abscissaList)
                                : !options.abscissaFile.empty() ? fileAbscissae(options.abscissaFile, in)
                                                                : model.abscissae;
  const host::ModelModule module(modulePath(options.module));
  const host::ModelEntries entries = module.entries(model.prefix);
  CsvWriter csv(out, "t,y");
  // A block of abscissae per call: the values at each abscissa are the
  // model's there whatever the others are, and the layout holds a block's
  // copy and output, not the whole list's.
  const std::span<const double> all(t);
  for (std::size_t first = 0; first < all.size(); first += kBlockPoints) {
    const std::span<const double> block = all.subspan(first, std::min<std::size_t>(kBlockPoints, all.size() - first));
    std::optional<host::CurveCall> call;
    try {
      call.emplace(entries, model, block);
    } catch (const std::bad_alloc&) {
      throw std::runtime_error("out of memory laying out " + std::to_string(block.size()) + " abscissae for " +
                               model.prefix);
    }
    call->sizeInit();
    const auto y = call->evaluate(parameters);
    for (std::size_t i = 0; i < block.size(); ++i) csv.row({block[i], y[i]});
  }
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
