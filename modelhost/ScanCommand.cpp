// modelhost scan: a curve fitted to its data from many random starts
// around its standard start, each start's end judged against what its
// description documents (the minimum, and other local minima fits meet),
// to see from what share of starts the fitter reaches the minimum and
// whether its verdicts hold.
#include <cmath>
#include <map>
#include <memory>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "fit/CurveFit.h"
#include "host/ModuleLoader.h"
#include "input/CurveData.h"
#include "input/DisplayText.h"
#include "input/NumberParsing.h"
#include "modelhost/CheckedOutput.h"
#include "modelhost/DataOptions.h"
#include "modelhost/MinimaTable.h"
#include "modelhost/OrderedRun.h"
#include "modelhost/ParameterOptions.h"
#include "modelhost/RunOptions.h"
#include "modelhost/SharedOptions.h"
#include "modelhost/StartDraws.h"
#include "modelhost/Subcommands.h"
#include "modelhost/UsageError.h"

namespace modelhost {

namespace {

struct ScanOptions {
  std::string model;
  std::string module;
  std::string data;
  input::DataChoices dataChoices;  // --columns, --no-header, --decimal-comma
  std::string starts = "100";
  std::string seed = "1";
  std::string spread = "-1,1";
  std::vector<std::string> lower, upper;
  RunOptions run;
};

double parseNumber(const std::string& option, const std::string& text) {
  const input::ParsedNumber parsed = input::parseDecimal(input::trimBlanks(text));
  if (parsed.problem != input::NumberProblem::none) {
    throw UsageError(option + ": " + input::inputText(text) + " is not a finite number");
  }
  return parsed.value;
}

StartRule startRule(const ScanOptions& options, const host::ModelSpec& model) {
  StartRule rule;
  rule.x0 = host::startValues(model);
  const std::size_t comma = options.spread.find(',');
  if (comma == std::string::npos) throw UsageError("--spread: give two numbers a,b, such as -1,1");
  rule.spreadLow = parseNumber("--spread", options.spread.substr(0, comma));
  rule.spreadHigh = parseNumber("--spread", options.spread.substr(comma + 1));
  if (!(rule.spreadLow <= rule.spreadHigh)) throw UsageError("--spread: a is above b in a,b");
  rule.lower = parameterAssignments(model, "--lower", options.lower);
  rule.upper = parameterAssignments(model, "--upper", options.upper);
  for (std::size_t j = 0; j < rule.x0.size(); ++j) {
    if (rule.lower[j].has_value() != rule.upper[j].has_value()) {
      throw UsageError("--lower and --upper: give a box's both ends for " + model.parameters[j].name);
    }
    if (rule.lower[j] && !(*rule.lower[j] < *rule.upper[j])) {
      throw UsageError("--lower and --upper: the box of " + model.parameters[j].name + " is empty");
    }
  }
  return rule;
}

// Where a start's fit ended, against the stationary points the model's
// description documents for its published data.
struct DocumentedEnds {
  ReferenceStart minimum;
  std::vector<double> localMinima;
};

std::string endName(const DocumentedEnds& documented, const fit::FitResult& fit) {
  const double reached = fit.sumOfSquares();
  if (std::fabs(reached - documented.minimum.sumOfSquares) <=
      documented.minimum.tolerance * documented.minimum.sumOfSquares) {
    return "minimum";
  }
  constexpr double kMeasuredDigits = 1e-5;  // as fit's note on local minima
  for (double local : documented.localMinima) {
    if (std::fabs(reached - local) <= kMeasuredDigits * local) return "local_minimum";
  }
  return "other";
}

nlohmann::ordered_json byName(const std::vector<std::string>& names, const std::vector<double>& values) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (std::size_t j = 0; j < names.size(); ++j) object[names[j]] = values[j];
  return object;
}

// The line of a start, after what the summary counts and a tab: the end
// ("minimum", "local_minimum", "other", or "-" without documented ends),
// then whether the verdict was wrong ("w") or not ("r").
std::string startLine(const host::ModelSpec& model, const host::ModelEntries& entries, const input::CurveData& data,
                      const std::optional<DocumentedEnds>& documented, const StartRule& rule, std::uint64_t seed,
                      std::size_t index) {
  const std::vector<double> start = drawStart(rule, seed, index);
  const fit::FitResult fit = fit::fitCurve(entries, model, {data.t, data.y, data.sigma}, start);
  nlohmann::ordered_json line;
  line["index"] = index;
  line["start"] = byName(fit.names, start);
  line["parameters"] = byName(fit.names, fit.fitted);
  line["sum_of_squares"] = fit.sumOfSquares();
  line["evaluations"] = fit.evaluations;
  line["verdict"] = fit::verdictName(fit.verdict);
  std::string tally = "-\tr";
  if (documented) {
    const std::string end = endName(*documented, fit);
    // A minimum called where none is documented, or a documented minimum
    // reached and not called one.
    const bool wrong = (fit.verdict == fit::FitVerdict::minimum) != (end != "other");
    line["end"] = end;
    line["verdict_wrong"] = wrong;
    tally = end + (wrong ? "\tw" : "\tr");
  } else {
    line["end"] = nullptr;
    line["verdict_wrong"] = nullptr;
  }
  return tally + '\t' + line.dump() + '\n';
}

int runScan(const ScanOptions& options, std::istream& in, std::ostream& out) {
  const host::ModelSpec& model = requireModel(options.model, host::ModelKind::curve);
  const int jobs = parseJobs(options.run.jobs);
  const Shard shard = parseShard(options.run.shard);
  constexpr long long kMaxStarts = 1000000000;
  const auto starts = input::parseInteger(options.starts, 1, kMaxStarts);
  if (!starts) throw UsageError("--starts: " + input::inputText(options.starts) + " is not a whole number from 1");
  const auto seed = input::parseInteger(options.seed, 0, 9007199254740991LL);
  if (!seed) throw UsageError("--seed: " + input::inputText(options.seed) + " is not a whole number from 0 to 2^53 - 1");
  const StartRule rule = startRule(options, model);
  if (options.data.empty() && model.dataFile.empty()) {
    throw UsageError(model.prefix + " has no built-in data; give --data FILE");
  }
  const input::CurveData data =
      options.data.empty() ? input::builtinCurveData(model.dataFile) : input::readCurveData(options.data, in, options.dataChoices);
  std::optional<DocumentedEnds> documented;
  if (options.data.empty() && model.published) {
    documented = DocumentedEnds{referenceStarts(model).front(), model.published->localMinima};
  }
  std::set<std::uint64_t> done =
      options.run.resume.empty() ? std::set<std::uint64_t>{} : finishedIndices(options.run.resume);
  std::vector<std::size_t> chosen;
  std::size_t skipped = 0;
  for (std::size_t index = 0; index < static_cast<std::size_t>(*starts); ++index) {
    if (!shard.takes(index)) continue;
    if (done.count(index)) {
      ++skipped;
      continue;
    }
    chosen.push_back(index);
  }

  const host::ModelModule module(modulePath(options.module));
  const host::ModelEntries entries = module.entries(model.prefix);
  std::ofstream resumed;
  std::ostream* lines = &out;
  if (!options.run.resume.empty()) {
    const std::u8string utf8(reinterpret_cast<const char8_t*>(options.run.resume.data()), options.run.resume.size());
    // In text mode, as standard output is written: on Windows the new lines
    // end in CRLF like those of an output redirected to the file.
    resumed.open(std::filesystem::path(utf8), std::ios::app);
    if (!resumed) throw UsageError("--resume: cannot append to " + input::inputText(options.run.resume));
    lines = &resumed;
  }
  std::map<std::string, std::size_t> ends;
  std::size_t wrong = 0, written = 0;
  LineWriter writer(*lines);
  const StopRequests stop;
  ProgressLine progress(chosen.size(), options.run.quiet);
  writeFinishedLines(writer, [&] {
    runOrdered(
        chosen.size(), {jobs},
        [&](std::size_t k) {
          return startLine(model, entries, data, documented, rule, static_cast<std::uint64_t>(*seed), chosen[k]);
        },
        [&](std::size_t, std::string&& result) {
          const std::size_t first = result.find('\t'), second = result.find('\t', first + 1);
          writer.add(std::string_view(result).substr(second + 1));
          ++ends[result.substr(0, first)];
          wrong += result[first + 1] == 'w';
          progress.update(++written);
        },
        [&stop] { return stop.requested(); });
  });
  progress.finish();
  const bool stopped = written < chosen.size() && stop.requested();

  const auto share = [&](std::size_t count) { return written ? static_cast<double>(count) / written : 0.0; };
  nlohmann::ordered_json summary;
  summary["model"] = model.prefix;
  summary["starts"] = chosen.size();
  summary["written"] = written;
  summary["skipped"] = skipped;
  std::ostringstream text;
  text.precision(4);
  text << "modelhost scan " << model.prefix << ": " << written << " of " << chosen.size() << " starts";
  if (documented) {
    summary["minimum_sum_of_squares"] = documented->minimum.sumOfSquares;
    summary["reached_minimum"] = share(ends["minimum"]);
    summary["reached_local_minimum"] = share(ends["local_minimum"]);
    summary["ended_elsewhere"] = share(ends["other"]);
    summary["verdict_wrong"] = share(wrong);
    text << ": " << 100 * share(ends["minimum"]) << " % reached the minimum, " << 100 * share(ends["local_minimum"])
         << " % a documented local minimum, " << 100 * share(ends["other"]) << " % ended elsewhere; "
         << 100 * share(wrong) << " % with a wrong verdict";
  } else {
    summary["minimum_sum_of_squares"] = nullptr;
    text << " (no documented minimum for these data)";
  }
  summary["stopped"] = stopped;
  if (stopped) text << "; stopped by a signal";
  text << '\n';
  writeSummary(options.run, text.str(), summary.dump(2) + "\n");
  if (stopped) return stop.exitStatus();
  return wrong ? kExitFailure : kExitOk;
}

}  // namespace

void addScanCommand(CLI::App& app, Action* chosen) {
  auto options = std::make_shared<ScanOptions>();
  CLI::App* scan = app.add_subcommand(
      "scan", "Fit a curve from many random starts; the share that reaches its documented minimum, and the "
              "verdicts checked against it");
  addModelArgument(scan, options->model, host::ModelKind::curve);
  addModuleOption(scan, options->module);
  addValueOption(scan, "--data", options->data,
                 "CSV file t,y or t,y,sigma ('-': standard input; default: the published data, the only data "
                 "with a documented minimum)");
  addDataChoiceOptions(scan, options->dataChoices);
  addValueOption(scan, "--starts", options->starts, "Number of random starts (default 100)")->type_name("N");
  addValueOption(scan, "--seed", options->seed, "Seed of the starts, 0 to 2^53 - 1 (default 1)")->type_name("S");
  addValueOption(scan, "--spread", options->spread,
                 "Each start x0_j 10^U, U uniform between a and b (default -1,1)")
      ->type_name("a,b");
  addValueOption(scan, "--lower", options->lower,
                 "Draw NAME's start uniformly from VALUE to its --upper instead: NAME=VALUE");
  addValueOption(scan, "--upper", options->upper, "The upper end of NAME's box: NAME=VALUE");
  addRunOptions(scan, options->run);
  scan->callback([options, chosen] {
    *chosen = [options](std::istream& in, std::ostream& out) { return runScan(*options, in, out); };
  });
}

}  // namespace modelhost
