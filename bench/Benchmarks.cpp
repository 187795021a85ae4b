// module/<Model>/<n>: one <Model>Simul_ call through the loaded module and
// the substitute host; reference/<Model>/<n>: the same formula over plain
// arrays. fit/<Model> and fit_reference/<Model>: a whole fit on the
// built-in data through the module, and the same fit (Eigen's
// Levenberg-Marquardt, as modelhost fit runs it) calling the reference
// formula directly. read/curve/<n>, read/surface/<n>: a data file read
// (bench/BenchReading.h). All report items_per_second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "bench/BenchCalls.h"
#include "bench/BenchFits.h"
#include "bench/BenchReading.h"
#include "host/ModelCatalog.h"

namespace {

const host::ModelModule& module() {
  static const host::ModelModule loaded(host::defaultModulePath());
  return loaded;
}

void runCall(benchmark::State& state, bench::PreparedCall& call) {
  for (auto _ : state) {
    call.run();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * call.points());
}

void runFit(benchmark::State& state, const bench::Fit& fit) {
  // (No user counters: the CSV reporter wants the same columns in every row.)
  for (auto _ : state) {
    const fit::FitResult result = fit();
    if (!result.converged) state.SkipWithError("fit did not converge");
  }
  state.SetItemsProcessed(state.iterations());
}

// One point, every curve's published size (each curve at all of them), and
// long calls.
std::set<std::int32_t> curveSizes() {
  std::set<std::int32_t> sizes{1, 1024, 1048576};
  for (const host::ModelSpec& model : host::models()) {
    if (model.kind == host::ModelKind::curve) {
      sizes.insert(static_cast<std::int32_t>(model.abscissae.size()));
    }
  }
  return sizes;
}

void registerCurve(const std::string& prefix) {
  for (std::int32_t n : curveSizes()) {
    const std::string size = std::to_string(n);
    benchmark::RegisterBenchmark(("module/" + prefix + "/" + size).c_str(),
                                 [prefix, n](benchmark::State& state) {
                                   auto call = bench::moduleCall(module(), prefix, n, 1);
                                   runCall(state, *call);
                                 });
    if (!bench::referenceCall(prefix, 1, 1)) continue;  // no hand-written formula
    benchmark::RegisterBenchmark(("reference/" + prefix + "/" + size).c_str(),
                                 [prefix, n](benchmark::State& state) {
                                   auto call = bench::referenceCall(prefix, n, 1);
                                   runCall(state, *call);
                                 });
  }
}

void registerSurface(const std::string& prefix) {
  for (std::int32_t n : {1, 32, 1024}) {
    const std::string size = std::to_string(n) + "x" + std::to_string(n);
    benchmark::RegisterBenchmark(("module/" + prefix + "/" + size).c_str(),
                                 [prefix, n](benchmark::State& state) {
                                   auto call = bench::moduleCall(module(), prefix, n, n);
                                   runCall(state, *call);
                                 });
    if (!bench::referenceCall(prefix, 1, 1)) continue;  // no hand-written formula
    benchmark::RegisterBenchmark(("reference/" + prefix + "/" + size).c_str(),
                                 [prefix, n](benchmark::State& state) {
                                   auto call = bench::referenceCall(prefix, n, n);
                                   runCall(state, *call);
                                 });
  }
}

void registerFit(const std::string& prefix) {
  // Exactly what modelhost fit does, module call per residual evaluation.
  benchmark::RegisterBenchmark(("fit/" + prefix).c_str(), [prefix](benchmark::State& state) {
    runFit(state, bench::moduleFit(module(), prefix));
  });
  // The same fit, the residuals from the reference formula.
  benchmark::RegisterBenchmark(("fit_reference/" + prefix).c_str(),
                               [prefix](benchmark::State& state) {
                                 runFit(state, bench::referenceFit(prefix));
                               });
}

// A surface fit on the points of a file (scripts/surface_data.py --grid
// 1024 writes a million of them), named by the grid it came from.
// The fit and its profile intervals through the module, with the refits
// they took.
void registerProfile(const std::string& prefix) {
  benchmark::RegisterBenchmark(("profile/" + prefix).c_str(), [prefix](benchmark::State& state) {
    const bench::ProfiledFit run = bench::moduleProfiledFit(module(), prefix);
    int refits = 0;
    for (auto _ : state) benchmark::DoNotOptimize(refits = run());
    state.counters["refits"] = refits;
  })->Unit(benchmark::kMillisecond);
}

void registerSurfaceFit(const std::string& prefix, const std::string& path, const std::string& size) {
  benchmark::RegisterBenchmark(("fit/" + prefix + "/" + size).c_str(), [prefix, path](benchmark::State& state) {
    runFit(state, bench::moduleSurfaceFit(module(), prefix, path));
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(("fit_reference/" + prefix + "/" + size).c_str(),
                               [prefix, path](benchmark::State& state) {
                                 runFit(state, bench::referenceSurfaceFit(prefix, path));
                               })->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
  for (const host::ModelSpec& model : host::models()) {
    if (model.kind == host::ModelKind::curve) {
      registerCurve(model.prefix);
    } else {
      registerSurface(model.prefix);
    }
  }
  for (const host::ModelSpec& model : host::models()) {
    const bench::ReferenceCurve reference = bench::referenceCurve(model.prefix);
    if (model.kind == host::ModelKind::curve && !model.dataFile.empty() && reference) {
      registerFit(model.prefix);
      registerProfile(model.prefix);
    }
  }
  // The large surface fits, where the points are at hand: each surface's
  // alias-1024.csv in TESTMODELS_BENCH_SURFACE_DATA.
  if (const char* directory = std::getenv("TESTMODELS_BENCH_SURFACE_DATA")) {
    for (const host::ModelSpec& model : host::models()) {
      const std::string path = std::string(directory) + "/" + model.alias + "-1024.csv";
      if (model.kind == host::ModelKind::surface && bench::referenceCall(model.prefix, 1, 1) &&
          std::filesystem::exists(path)) {
        registerSurfaceFit(model.prefix, path, "1024x1024");
      }
    }
  }
  bench::registerReading();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
