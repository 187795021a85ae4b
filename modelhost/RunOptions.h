// What the commands that run many fits share: --jobs, --shard K/N,
// --resume FILE, -q and --summary FILE, the stop that SIGINT and SIGTERM
// (on Windows, Ctrl-C and Ctrl-Break) ask for, and the progress line.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "modelhost/CheckedOutput.h"

namespace modelhost {

struct RunOptions {
  std::string jobs;    // empty: the machine's cores
  std::string shard;   // "K/N"; empty: all
  std::string resume;  // the earlier run's output; empty: none
  std::string summary; // empty: standard error
  bool quiet = false;
};

void addRunOptions(CLI::App* command, RunOptions& options);

// --jobs as a count of threads, or UsageError.
int parseJobs(const std::string& text);

// --shard K/N: the items whose index i (from 0) has i mod N = K − 1.
struct Shard {
  std::size_t k = 1, n = 1;
  bool takes(std::size_t index) const { return index % n == k - 1; }
};
Shard parseShard(const std::string& text);

// The indices an earlier run's output already holds: its whole lines (a
// last line without its end is a run cut short: left out). The file is then
// cut back to those lines, so that the new lines follow them. UsageError for
// a whole line that is not a JSON object with an "index".
std::set<std::uint64_t> finishedIndices(const std::string& path);

// SIGINT and SIGTERM (Windows: the console's Ctrl-C, Ctrl-Break and close)
// ask the run to stop instead of ending the program, while the object lives.
class StopRequests {
 public:
  StopRequests();
  ~StopRequests();
  StopRequests(const StopRequests&) = delete;
  StopRequests& operator=(const StopRequests&) = delete;
  bool requested() const;
  // The status of a run stopped by the signal: 128 + its number, as a shell
  // reports a program the signal ended (130 for SIGINT, 143 for SIGTERM).
  int exitStatus() const;
};

// "done / total, rate, time left" on standard error, redrawn in place at
// most a few times a second; only when standard error is a terminal and not
// quiet. A total of 0 is one not known beforehand (batch --group reads its
// groups as it goes): the line then shows what is done and the rate.
class ProgressLine {
 public:
  ProgressLine(std::size_t total, bool quiet);
  void update(std::size_t done);
  void finish();

 private:
  bool shown_;
  std::size_t total_;
  std::chrono::steady_clock::time_point begun_, drawn_;
  bool drawnOnce_ = false;
};

// The lines of a run, written whole: gathered and handed to the stream a
// few times a second (and when 64 KB have gathered), each time flushed.
// Under wine every write to a pipe or a device costs milliseconds, so a
// write a line would cost more than the fits; a reader following the file
// still sees the lines as they come, and a stopped run flushes the rest.
class LineWriter {
 public:
  explicit LineWriter(std::ostream& out) : out_(out), flushed_(std::chrono::steady_clock::now()) {}
  void add(std::string_view line);
  void flush();  // what is gathered; OutputError as writeChecked throws it

 private:
  std::ostream& out_;
  std::string pending_;
  std::chrono::steady_clock::time_point flushed_;
};

// Runs the work that adds a run's lines to writer, then writes what is
// gathered. When the work fails, the lines finished before are written
// first (a failure to write them too gives way to the work's own).
template <class Work>
void writeFinishedLines(LineWriter& writer, Work&& work) {
  try {
    work();
  } catch (...) {
    try {
      writer.flush();
    } catch (const OutputError&) {
    }
    throw;
  }
  writer.flush();
}

// Writes the summary to --summary FILE, or to standard error.
void writeSummary(const RunOptions& options, const std::string& text, const std::string& json);

}  // namespace modelhost
