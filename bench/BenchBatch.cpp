// What many small fits cost as a user runs them: shell_loop/<n> starts
// `modelhost fit MODEL --data SET --json` once a set, as a shell loop does;
// batch/<n>/jobs:<j> starts one `modelhost batch` over the same sets on j
// threads. Both report items_per_second, a set an item. The sets are
// noisy copies of the first curve with published data (Osborne 1 in this
// build's order), written once to a scratch folder.
//
// TESTMODELS_BENCH_MODELHOST names the program (default: modelhost beside
// this one) and TESTMODELS_BENCH_EMULATOR what starts it (wine for the
// Windows build's modelhost.exe); TESTMODELS_BENCH_LOOP_SETS and
// TESTMODELS_BENCH_BATCH_SETS the numbers of sets (default 1000 and 10000);
// TESTMODELS_BENCH_SCRATCH the scratch folder (default: testmodels-bench-batch
// in the temporary folder).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "host/ModelCatalog.h"
#include "input/CurveData.h"

extern char** environ;

namespace {

std::string fromEnvironment(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}

long setsFrom(const char* name, long fallback) { return std::stol(fromEnvironment(name, std::to_string(fallback))); }

const host::ModelSpec& curveWithData() {
  for (const host::ModelSpec& model : host::models()) {
    if (model.kind == host::ModelKind::curve && !model.dataFile.empty()) return model;
  }
  std::abort();
}

// The sets' list file, written on first use: set k's y is the published
// y times (1 + 0.002 (2u - 1)), u uniform from an mt19937_64 seeded with k,
// the same sets on every machine.
const std::string& setList() {
  static const std::string list = [] {
    // TESTMODELS_BENCH_SCRATCH keeps runs of different build trees (the
    // tests' among them) from writing one another's sets.
    const std::filesystem::path folder = fromEnvironment(
        "TESTMODELS_BENCH_SCRATCH", (std::filesystem::temp_directory_path() / "testmodels-bench-batch").string());
    std::filesystem::create_directories(folder);
    const input::CurveData data = input::builtinCurveData(curveWithData().dataFile);
    const long count = std::max(setsFrom("TESTMODELS_BENCH_LOOP_SETS", 1000),
                                setsFrom("TESTMODELS_BENCH_BATCH_SETS", 10000));
    std::ofstream names(folder / "list.txt");
    for (long k = 0; k < count; ++k) {
      const std::filesystem::path path = folder / ("set" + std::to_string(k) + ".csv");
      std::ofstream set(path);
      set.precision(17);
      set << "t,y\n";
      std::mt19937_64 engine(static_cast<std::uint64_t>(k));
      for (std::size_t i = 0; i < data.t.size(); ++i) {
        const double u = static_cast<double>(engine() >> 11) * 0x1.0p-53;
        set << data.t[i] << ',' << data.y[i] * (1 + 0.002 * (2 * u - 1)) << '\n';
      }
      names << path.string() << '\n';
    }
    return (folder / "list.txt").string();
  }();
  return list;
}

std::vector<std::string> setNames(long count) {
  std::ifstream in(setList());
  std::vector<std::string> names;
  for (std::string line; names.size() < static_cast<std::size_t>(count) && std::getline(in, line);) {
    names.push_back(line);
  }
  return names;
}

// Starts the program with these arguments, its output to a scratch file
// (as a user keeps it; under wine a write to /dev/null costs a tenth of a
// second), and waits for it: false if it could not start or ended by a
// signal.
bool runModelhost(const std::vector<std::string>& arguments) {
  std::vector<std::string> words;
  std::istringstream emulator(fromEnvironment("TESTMODELS_BENCH_EMULATOR", ""));
  for (std::string word; emulator >> word;) words.push_back(word);
  const std::string beside = (std::filesystem::path(fromEnvironment("TESTMODELS_BENCH_SELF", "")).parent_path() /
                              "modelhost").string();
  words.push_back(fromEnvironment("TESTMODELS_BENCH_MODELHOST", beside));
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  static const std::string output =
      (std::filesystem::path(setList()).parent_path() / "output.jsonl").string();
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) return false;
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) <= 1;
}

void shellLoop(benchmark::State& state) {
  const std::vector<std::string> names = setNames(state.range(0));
  const std::string model = curveWithData().alias;
  for (auto _ : state) {
    for (const std::string& name : names) {
      if (!runModelhost({"fit", model, "--data", name, "--json"})) state.SkipWithError("modelhost fit failed");
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void batch(benchmark::State& state) {
  const std::vector<std::string> names = setNames(state.range(0));
  const std::filesystem::path list = std::filesystem::path(setList()).parent_path() /
                                     ("list" + std::to_string(state.range(0)) + ".txt");
  {
    std::ofstream out(list);
    for (const std::string& name : names) out << name << '\n';
  }
  const std::string model = curveWithData().alias;
  for (auto _ : state) {
    if (!runModelhost({"batch", model, "--list", list.string(), "-q", "--jobs", std::to_string(state.range(1))})) {
      state.SkipWithError("modelhost batch failed");
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

int main(int argc, char** argv) {
  setenv("TESTMODELS_BENCH_SELF", argv[0], 0);
  const long loopSets = setsFrom("TESTMODELS_BENCH_LOOP_SETS", 1000);
  const long batchSets = setsFrom("TESTMODELS_BENCH_BATCH_SETS", 10000);
  benchmark::RegisterBenchmark("shell_loop", shellLoop)->Arg(loopSets)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("batch", batch)
      ->ArgsProduct({{batchSets}, {1, 2, 4, 8}})
      ->ArgNames({"", "jobs"})
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
