// modelhost batch: many data sets fitted in one run, each as `modelhost fit
// --json` fits it, one JSON line a set in the order given, on as many
// threads as asked, the module loaded once and shared (its entry points are
// stateless and re-entrant).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "host/ModuleLoader.h"
#include "input/DisplayText.h"
#include "input/InputError.h"
#include "modelhost/CheckedOutput.h"
#include "modelhost/FitCommand.h"
#include "modelhost/GroupedTable.h"
#include "modelhost/OrderedRun.h"
#include "modelhost/RunOptions.h"
#include "modelhost/SharedOptions.h"
#include "modelhost/Subcommands.h"
#include "modelhost/UsageError.h"

namespace modelhost {

namespace {

struct BatchOptions {
  FitOptions fit;
  std::vector<std::string> files;
  std::string list;
  std::string group;  // empty: a file a set
  RunOptions run;
};

// The list's lines as set names, byte for byte (a CR before the line end
// dropped); blank lines skipped.
std::vector<std::string> listedNames(const std::string& path, std::istream& standardInput) {
  std::ifstream file;
  std::istream* in = &standardInput;
  if (path != "-") {
    const std::u8string utf8(reinterpret_cast<const char8_t*>(path.data()), path.size());
    file.open(std::filesystem::path(utf8), std::ios::binary);
    if (!file) throw UsageError("--list: cannot read " + input::inputText(path));
    in = &file;
  }
  std::vector<std::string> names;
  for (std::string line; std::getline(*in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) names.push_back(line);
  }
  return names;
}

std::string lineText(const nlohmann::ordered_json& line) {
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// A set's line begins with what the summary counts, split off before it is
// written: the verdict, or "input" or "fit" for a set that could not be read
// or fitted, then a tab. A set is the file name, or one group of --group's
// table, given as group.
std::string setLine(const BatchOptions& options, const host::ModelSpec& model, const host::ModelEntries& entries,
                    std::size_t index, const std::string& name, std::istream& in, const TableGroup* group = nullptr) {
  nlohmann::ordered_json head;
  head["index"] = index;
  head["name"] = name;
  // A name that is not UTF-8 (a file name is bytes on POSIX, a group's
  // value whatever the table holds) is written with U+FFFD for the bytes
  // that are not.
  const std::string begun = lineText(head);
  const auto failed = [&head](const char* cause, const std::string& message) {
    head["error"] = input::printable(message, 300);
    head["error_cause"] = cause;
    return std::string(cause) + '\t' + lineText(head) + '\n';
  };
  FitOptions set = options.fit;
  set.data = name;
  if (group) {
    if (!group->error.empty()) return failed("input", group->error);
    set.data = input::sourceName(options.files.front()) + " group " + input::inputText(name);
    set.dataLines = [group](const input::LineHandler& onLine) { return group->feed(onLine); };
  }
  set.json = set.jsonLine = true;
  std::ostringstream report;
  try {
    fitDataSet(set, model, [&entries]() -> const host::ModelEntries& { return entries; }, in, report);
    // fit's object on one line, its keys after the set's: '{' ... '}' joined
    // to the head without its closing brace.
    const std::string fields = report.str();
    const std::size_t verdictAt = fields.rfind("\"verdict\":\"");
    const std::size_t verdictBegins = verdictAt + 11;
    const std::string verdict = fields.substr(verdictBegins, fields.find('"', verdictBegins) - verdictBegins);
    return verdict + '\t' + begun.substr(0, begun.size() - 1) + ',' + fields.substr(1) + '\n';
  } catch (const input::InputError& error) {
    return failed("input", error.what());
  } catch (const std::exception& error) {
    return failed("fit", error.what());
  }
}

struct Tally {
  std::map<std::string, std::size_t> verdicts;
  std::map<std::string, std::size_t> failures;
  std::size_t written = 0;
};

std::string summaryText(const Tally& tally, std::size_t selected, std::size_t skipped, bool stopped) {
  std::ostringstream text;
  text << "modelhost batch: " << tally.written << " of " << selected << " sets written";
  if (skipped) text << " (" << skipped << " done before, skipped)";
  const char* separator = ": ";
  for (const auto& [verdict, count] : tally.verdicts) {
    text << separator << count << ' ' << verdict;
    separator = ", ";
  }
  for (const auto& [cause, count] : tally.failures) {
    text << separator << count << (cause == "input" ? " not read" : " failed to fit");
    separator = ", ";
  }
  if (stopped) text << "; stopped by a signal";
  text << '\n';
  return text.str();
}

std::string summaryJson(const Tally& tally, std::size_t selected, std::size_t skipped, bool stopped) {
  nlohmann::ordered_json summary;
  summary["sets"] = selected;
  summary["written"] = tally.written;
  summary["skipped"] = skipped;
  summary["verdicts"] = tally.verdicts;
  summary["failures"] = tally.failures;
  summary["stopped"] = stopped;
  return summary.dump(2) + "\n";
}

int runBatch(const BatchOptions& options, std::istream& in, std::ostream& out) {
  const host::ModelSpec& model = requireModel(options.fit.model);
  checkFitOptions(options.fit, model);
  const int jobs = parseJobs(options.run.jobs);
  const Shard shard = parseShard(options.run.shard);
  const bool grouped = !options.group.empty();
  if (grouped) {
    if (options.files.size() != 1 || !options.list.empty()) {
      throw UsageError("--group reads one table: give it as the one FILE ('-': standard input), without --list");
    }
    if (options.fit.dataChoices.noHeader) {
      throw UsageError("--group finds its column by the header's names: it cannot be given with --no-header");
    }
  } else if (options.files.empty() == options.list.empty()) {
    throw UsageError("give the data sets as FILES or with --list FILE, not both");
  }
  const std::vector<std::string> names =
      grouped || options.list.empty() ? options.files : listedNames(options.list, in);
  if (options.list == "-") {
    for (const std::string& name : names) {
      if (name == "-") throw UsageError("a set named '-' would read standard input, which holds the --list");
    }
  }
  const std::set<std::uint64_t> done =
      options.run.resume.empty() ? std::set<std::uint64_t>{} : finishedIndices(options.run.resume);
  std::vector<std::size_t> chosen;  // the indices this run fits (of the files; the groups are chosen as read)
  std::size_t skipped = 0;
  const auto choose = [&](std::size_t index) {
    if (!shard.takes(index)) return false;
    if (done.count(index)) {
      ++skipped;
      return false;
    }
    return true;
  };
  if (!grouped) {
    for (std::size_t index = 0; index < names.size(); ++index) {
      if (choose(index)) chosen.push_back(index);
    }
  }

  const host::ModelModule module(modulePath(options.fit.module));
  const host::ModelEntries entries = module.entries(model.prefix);
  std::ofstream resumed;
  std::ostream* lines = &out;
  if (!options.run.resume.empty()) {
    const std::u8string utf8(reinterpret_cast<const char8_t*>(options.run.resume.data()),
                             options.run.resume.size());
    // In text mode, as standard output is written: on Windows the new lines
    // end in CRLF like those of an output redirected to the file.
    resumed.open(std::filesystem::path(utf8), std::ios::app);
    if (!resumed) throw UsageError("--resume: cannot append to " + input::inputText(options.run.resume));
    lines = &resumed;
  }

  Tally tally;
  LineWriter writer(*lines);
  const StopRequests stop;
  // The number of groups is known only once the table has been read.
  ProgressLine progress(grouped ? 0 : chosen.size(), options.run.quiet);
  const auto write = [&](std::size_t, std::string&& result) {
    const std::size_t tab = result.find('\t');
    const std::string kind = result.substr(0, tab);
    writer.add(std::string_view(result).substr(tab + 1));
    if (kind == "input" || kind == "fit") {
      ++tally.failures[kind];
    } else {
      ++tally.verdicts[kind];
    }
    progress.update(++tally.written);
  };
  const auto stopRequested = [&stop] { return stop.requested(); };
  std::size_t selected = chosen.size();
  writeFinishedLines(writer, [&] {
    if (grouped) {
      // Groups wait for a thread no longer than the pieces under way do.
      std::optional<GroupedTable> table;
      table.emplace(options.files.front(), in, options.group, options.fit.dataChoices.decimalComma, choose,
                    2 * static_cast<std::size_t>(jobs));
      runOrderedUntilEnd(
          {jobs},
          [&](std::size_t k) -> std::optional<std::string> {
            const std::optional<TableGroup> group = table->take(k);
            if (!group) return std::nullopt;
            return setLine(options, model, entries, group->index, group->name, in, &*group);
          },
          write, stopRequested);
      selected = table->wantedCount();
      table.reset();  // the reading thread ended: skipped is whole
    } else {
      runOrdered(
          chosen.size(), {jobs},
          [&](std::size_t k) { return setLine(options, model, entries, chosen[k], names[chosen[k]], in); }, write,
          stopRequested);
    }
  });
  progress.finish();
  const bool stopped = tally.written < selected && stop.requested();
  writeSummary(options.run, summaryText(tally, selected, skipped, stopped),
               summaryJson(tally, selected, skipped, stopped));
  if (stopped) return stop.exitStatus();
  if (tally.failures.count("input")) return kExitUsage;
  const bool allMinima = tally.failures.empty() && tally.verdicts.size() <= 1 &&
                         (tally.verdicts.empty() || tally.verdicts.begin()->first == "minimum");
  return allMinima ? kExitOk : kExitFailure;
}

}  // namespace

void addBatchCommand(CLI::App& app, Action* chosen) {
  auto options = std::make_shared<BatchOptions>();
  CLI::App* batch = app.add_subcommand(
      "batch", "Fit many data sets as fit does, one JSON line a set (JSON Lines), in the order given");
  // A set's name is data: a POSIX path under wine ("/tmp/a.csv") is a
  // file, not a Windows-style option.
  batch->allow_windows_style_options(false);
  addModelArgument(batch, options->fit.model);
  batch->add_option("FILES", options->files,
                    "The data sets' CSV files, each as fit's --data reads it ('-': standard input)");
  addModuleOption(batch, options->fit.module);
  addValueOption(batch, "--list", options->list, "Read the data sets' file names from FILE, one a line ('-': "
                                                 "standard input)")
      ->type_name("FILE");
  addValueOption(batch, "--group", options->group,
                 "Read one long table (the one FILE) whose column NAME says which set each row is of; each group's "
                 "rows, which must be together, are fitted as a file of their own")
      ->type_name("NAME");
  addFitSetOptions(batch, options->fit);
  addBudgetOption(batch, options->fit);
  addRunOptions(batch, options->run);
  batch->callback([options, chosen] {
    *chosen = [options](std::istream& in, std::ostream& out) { return runBatch(*options, in, out); };
  });
}

}  // namespace modelhost
