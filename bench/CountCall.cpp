// One call of one model, for instruction counting under callgrind:
//   testmodels_count module|reference MODEL N
// runs the call once untimed (so lazy binding and first-touch costs are
// paid) and once more; callgrind counts the second by toggling collection
// on countedCall. The counted call is made as the benchmark makes it, lean
// lookups and no recorder; the lookups it makes are counted by a separate,
// recorded call of the same layout, before.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/BenchCalls.h"
#include "host/LookupRecorder.h"
#include "host/ModelCatalog.h"

extern "C" __attribute__((noinline)) void countedCall(bench::PreparedCall* call) { call->run(); }

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: testmodels_count module|reference MODEL N\n");
    return 2;
  }
  const std::string kind = argv[1], prefix = argv[2];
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
