#include "modelhost/RunOptions.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>

#include <nlohmann/json.hpp>

#include "input/DisplayText.h"
#include "input/NumberParsing.h"
#include "modelhost/CheckedOutput.h"
#include "modelhost/OrderedRun.h"
#include "modelhost/SharedOptions.h"
#include "modelhost/UsageError.h"

#if defined(_WIN32)
#  include <io.h>
#  include <windows.h>
#else
#  include <unistd.h>
#endif

namespace modelhost {

void addRunOptions(CLI::App* command, RunOptions& options) {
  addValueOption(command, "--jobs", options.jobs,
                 "Threads fitting at once, 1 to 1024 (default: the machine's cores); the output is the same for "
                 "any number")
      ->type_name("N");
  addValueOption(command, "--shard", options.shard,
                 "Only the K-th of N shares: the items whose index (from 0) is K - 1 modulo N")
      ->type_name("K/N");
  addValueOption(command, "--resume", options.resume,
                 "Skip the indices FILE, an earlier run's output, already holds; cut a half last line off FILE "
                 "and append the new lines to it")
      ->type_name("FILE");
  addValueOption(command, "--summary", options.summary,
                 "Write the summary as JSON to FILE (default: a line on standard error)")
      ->type_name("FILE");
  command->add_flag("-q,--quiet", options.quiet, "No progress line on standard error");
}

int parseJobs(const std::string& text) {
  if (text.empty()) return defaultJobs();
  constexpr long long kMaxJobs = 1024;
  const auto value = input::parseInteger(text, 1, kMaxJobs);
  if (!value) throw UsageError("--jobs: " + input::inputText(text) + " is not a whole number from 1 to 1024");
  return static_cast<int>(*value);
}

Shard parseShard(const std::string& text) {
  if (text.empty()) return {};
  const std::size_t slash = text.find('/');
  const auto bad = [&text] {
    return UsageError("--shard: " + input::inputText(text) +
                      " is not K/N with whole numbers 1 <= K <= N, such as 2/8");
  };
  if (slash == std::string::npos) throw bad();
  constexpr long long kMaxShards = 1000000;
  const auto n = input::parseInteger(text.substr(slash + 1), 1, kMaxShards);
  if (!n) throw bad();
  const auto k = input::parseInteger(text.substr(0, slash), 1, *n);
  if (!k) throw bad();
  return {static_cast<std::size_t>(*k), static_cast<std::size_t>(*n)};
}

std::set<std::uint64_t> finishedIndices(const std::string& path) {
  const std::u8string utf8(reinterpret_cast<const char8_t*>(path.data()), path.size());
  const std::filesystem::path file(utf8);
  std::set<std::uint64_t> indices;
  std::ifstream in(file, std::ios::binary);
  if (!in) return indices;  // nothing done yet
  std::uintmax_t whole = 0;  // bytes of whole lines
  std::size_t lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    if (in.eof()) break;  // no line end: cut short
    ++lineNumber;
    whole += line.size() + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
    if (!entry.is_object() || !entry.contains("index") || !entry["index"].is_number_unsigned()) {
      throw UsageError("--resume: " + input::inputText(path) + " line " + std::to_string(lineNumber) +
                       " is not a line of this command's output (a JSON object with an index)");
    }
    indices.insert(entry["index"].get<std::uint64_t>());
  }
  in.close();
  std::error_code error;
  if (std::filesystem::file_size(file, error) != whole && !error) std::filesystem::resize_file(file, whole, error);
  if (error) throw UsageError("--resume: cannot cut the half last line off " + input::inputText(path));
  return indices;
}

namespace {

std::atomic<int> stopSignal{0};

#if defined(_WIN32)
BOOL WINAPI onConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
      stopSignal = SIGINT;
      return TRUE;
    default:
      return FALSE;
  }
}
#else
constexpr int kStopSignals[] = {SIGINT, SIGTERM};
struct sigaction previous[std::size(kStopSignals)];

extern "C" void onStopSignal(int signal) { stopSignal = signal; }
#endif

}  // namespace

StopRequests::StopRequests() {
  stopSignal = 0;
#if defined(_WIN32)
  SetConsoleCtrlHandler(onConsoleEvent, TRUE);
#else
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  for (std::size_t k = 0; k < std::size(kStopSignals); ++k) {
    sigaction(kStopSignals[k], nullptr, &previous[k]);
    // A signal ignored by whoever started us stays ignored (nohup, a
    // background job of a shell without job control).
    if (previous[k].sa_handler != SIG_IGN) sigaction(kStopSignals[k], &action, nullptr);
  }
#endif
}

StopRequests::~StopRequests() {
#if defined(_WIN32)
  SetConsoleCtrlHandler(onConsoleEvent, FALSE);
#else
  for (std::size_t k = 0; k < std::size(kStopSignals); ++k) sigaction(kStopSignals[k], &previous[k], nullptr);
#endif
}

bool StopRequests::requested() const { return stopSignal != 0; }

int StopRequests::exitStatus() const { return 128 + stopSignal; }

namespace {

bool standardErrorIsTerminal() {
#if defined(_WIN32)
  return _isatty(_fileno(stderr)) != 0;
#else
  return isatty(STDERR_FILENO) != 0;
#endif
}

std::string duration(double seconds) {
  const long long whole = static_cast<long long>(seconds + 0.5);
  std::ostringstream out;
  if (whole >= 3600) out << whole / 3600 << " h ";
  if (whole >= 60) out << (whole / 60) % 60 << " min ";
  out << whole % 60 << " s";
  return out.str();
}

}  // namespace

ProgressLine::ProgressLine(std::size_t total, bool quiet)
    : shown_(!quiet && standardErrorIsTerminal()), total_(total), begun_(std::chrono::steady_clock::now()) {}

void ProgressLine::update(std::size_t done) {
  if (!shown_) return;
  const auto now = std::chrono::steady_clock::now();
  if (drawnOnce_ && now - drawn_ < std::chrono::milliseconds(200) && (done < total_ || total_ == 0)) return;
  drawn_ = now;
  drawnOnce_ = true;
  const double seconds = std::chrono::duration<double>(now - begun_).count();
  const double rate = seconds > 0 ? done / seconds : 0;
  std::ostringstream line;
  line << std::fixed << std::setprecision(rate >= 100 ? 0 : 1);
  line << "\r" << done;
  if (total_ > 0) line << " / " << total_;
  line << ", " << rate << " a second";
  if (rate > 0 && total_ > 0) line << ", " << duration((total_ - done) / rate) << " left";
  line << "\x1b[K";  // the rest of a longer earlier line cleared
  std::fputs(line.str().c_str(), stderr);
  std::fflush(stderr);
}

void ProgressLine::finish() {
  if (shown_ && drawnOnce_) std::fputs("\n", stderr);
}

void LineWriter::add(std::string_view line) {
  pending_ += line;
  constexpr std::size_t kGathered = 64 * 1024;
  constexpr auto kInterval = std::chrono::milliseconds(200);
  if (pending_.size() >= kGathered || std::chrono::steady_clock::now() - flushed_ >= kInterval) flush();
}

void LineWriter::flush() {
  if (!pending_.empty()) {
    writeChecked(out_, pending_);
    pending_.clear();
  }
  flushChecked(out_);
  flushed_ = std::chrono::steady_clock::now();
}

void writeSummary(const RunOptions& options, const std::string& text, const std::string& json) {
  if (options.summary.empty()) {
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
    return;
  }
  const std::u8string utf8(reinterpret_cast<const char8_t*>(options.summary.data()), options.summary.size());
  std::ofstream out(std::filesystem::path(utf8), std::ios::binary);
  if (!out) throw OutputError("cannot write the summary to " + input::inputText(options.summary));
  writeChecked(out, json);
  flushChecked(out);
}

}  // namespace modelhost
