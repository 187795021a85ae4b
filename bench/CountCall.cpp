// One call of one model, or one whole fit, for instruction counting under
// callgrind:
//   testmodels_count module|reference MODEL N
//   testmodels_count fit|fit_reference MODEL
//   testmodels_count fit|fit_reference SURFACE FILE   (a surface fit on x,y,z points)
// runs the call once untimed (so lazy binding and first-touch costs are
// paid) and once more; callgrind counts the second by toggling collection
// on countedCall. The counted call is made as the benchmark makes it, lean
// lookups and no recorder; the lookups it makes are counted by a separate,
// recorded call of the same layout, before.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/BenchCalls.h"
#include "bench/BenchFits.h"
#include "host/LookupRecorder.h"
#include "host/ModelCatalog.h"

extern "C" __attribute__((noinline)) void countedCall(bench::PreparedCall* call) { call->run(); }
extern "C" __attribute__((noinline)) int countedFit(const bench::Fit* fit) {
  return (*fit)().evaluations;
}

namespace {

int countFit(const std::string& kind, const std::string& prefix, const char* points = nullptr) {
  static const host::ModelModule module(host::defaultModulePath());
  const bench::Fit fit = points ? (kind == "fit" ? bench::moduleSurfaceFit(module, prefix, points)
                                                 : bench::referenceSurfaceFit(prefix, points))
                                : (kind == "fit" ? bench::moduleFit(module, prefix) : bench::referenceFit(prefix));
  fit();
  std::printf("evaluations=%d\n", countedFit(&fit));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string kind = argc > 1 ? argv[1] : "";
  if (argc == 3 && (kind == "fit" || kind == "fit_reference")) return countFit(kind, argv[2]);
  if (argc == 4 && (kind == "fit" || kind == "fit_reference") && host::findModel(argv[2]) &&
      host::findModel(argv[2])->kind == host::ModelKind::surface) {
    return countFit(kind, argv[2], argv[3]);
  }
  if (argc != 4 || (kind != "module" && kind != "reference")) {
    std::fprintf(stderr,
                 "usage: testmodels_count module|reference MODEL N\n"
                 "       testmodels_count fit|fit_reference MODEL\n"
                 "       testmodels_count fit|fit_reference SURFACE FILE\n");
    return 2;
  }
  const std::string prefix = argv[2];
  const auto n = static_cast<std::int32_t>(std::atoi(argv[3]));
  if (!host::findModel(prefix)) {
    std::fprintf(stderr, "testmodels_count: unknown model %s\n", prefix.c_str());
    return 2;
  }
  const std::int32_t nx = n, ny = bench::isCurve(prefix) ? 1 : n;
  host::LookupRecorder recorder;
  std::unique_ptr<bench::PreparedCall> call;
  if (kind == "module") {
    static const host::ModelModule module(host::defaultModulePath());
    bench::moduleCall(module, prefix, nx, ny, recorder.ctxArg())->run();
    call = bench::moduleCall(module, prefix, nx, ny);
  } else {
    call = bench::referenceCall(prefix, nx, ny);
  }
  if (!call) {
    std::fprintf(stderr, "testmodels_count: no reference formula for %s\n", prefix.c_str());
    return 2;
  }
  call->run();
  countedCall(call.get());
  std::printf("points=%lld lookups=%zu\n", static_cast<long long>(call->points()), recorder.count());
  return 0;
}
