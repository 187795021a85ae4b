// Every entry point of every model called from many threads at once, each thread with
// its own result and integer arrays and its own trace, sharing the
// read-only inputs and lookup tables. Every result must equal the
// single-threaded one. Run under ThreadSanitizer by the tsan preset.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "tests/support/CurveLayouts.h"
#include "tests/support/ModuleUnderTest.h"
#include "tests/support/SurfaceLayouts.h"

namespace {

using testing_support::sameBits;

struct PreparedCall {
  std::string prefix;
  host::ModelEntries entries;
  host::CallLayout layout;  // shared: realData and the lookup table
  std::vector<double> resultBefore;
  std::vector<std::int32_t> intBefore;
  std::vector<double> resultAfter;  // single-threaded outcome
  std::vector<std::int32_t> intAfter;
  std::size_t lookups = 0;          // per sizing + evaluation pair
};

void runCall(const PreparedCall& call, std::vector<double>& result, std::vector<std::int32_t>& ints,
             host::LookupRecorder& recorder) {
  result = call.resultBefore;
  ints = call.intBefore;
  auto& layout = const_cast<host::CallLayout&>(call.layout);  // only read from here on
  recorder.clear();
  call.entries.sizeInit(layout.typeArg(), nullptr, nullptr, nullptr, nullptr, nullptr, ints.data(),
                        recorder.ctxArg());
  call.entries.simul(layout.typeArg(), nullptr, nullptr, nullptr, nullptr, nullptr, layout.realData(),
                     result.data(), ints.data(), recorder.ctxArg());
}

void prepare(PreparedCall& call) {
  call.entries = testing_support::entries(call.prefix);
  const host::HostArrays arrays = call.layout.snapshot();  // seals the layout
  call.resultBefore = arrays.resultData;
  call.intBefore = arrays.intData;
  host::LookupRecorder recorder;
  runCall(call, call.resultAfter, call.intAfter, recorder);
  call.lookups = recorder.count();
}

std::vector<PreparedCall> allModels() {
  std::vector<PreparedCall> calls;
  std::vector<double> t;
  for (int k = 0; k < 40; ++k) t.push_back(0.3 * k);
  for (const host::ModelSpec& model : host::models()) {
    if (model.kind != host::ModelKind::curve) continue;
    calls.emplace_back().prefix = model.prefix;
    calls.back().layout = testing_support::curveLayout(model.prefix, 40, host::startValues(model), t, 40);
  }
  for (const host::ModelSpec& model : host::models()) {
    if (model.kind != host::ModelKind::surface) continue;
    testing_support::SurfaceSetup setup{{1.5, -0.5, 0.25, 2, 0.1, -3}, 6, 5, -1, 1, 0, 2};
    for (int j = 0; j < 30; ++j) {
      setup.xIn.push_back(-1 + 0.4 * (j % 6));
      setup.yIn.push_back(0.5 * (j / 6));
    }
    setup.zLength = 30;
    setup.xAxisLength = 6;
    setup.yAxisLength = 5;
    setup.pointCount = 0;
    host::CallLayout layout = testing_support::surfaceLayout(setup);
    calls.emplace_back().prefix = model.prefix;
    calls.back().layout = std::move(layout);
  }
  for (PreparedCall& call : calls) prepare(call);
  return calls;
}

bool sameResults(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), sameBits);
}

TEST(Concurrency, EightThreadsCallingEveryEntryPointAgreeWithOneThread) {
  const std::vector<PreparedCall> calls = allModels();
  ASSERT_EQ(calls.size(), host::models().size());
  for (const PreparedCall& call : calls) {
    // The single-threaded run did write its outputs.
    ASSERT_FALSE(sameResults(call.resultAfter, call.resultBefore)) << call.prefix;
  }

  constexpr int kThreads = 8;
  constexpr int kRounds = 300;
  std::atomic<int> mismatches{0};
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int thread = 0; thread < kThreads; ++thread) {
    threads.emplace_back([&, thread] {
      std::vector<double> result;
      std::vector<std::int32_t> ints;
      host::LookupRecorder recorder;
      // Start together, so that the calls do overlap.
      ready.fetch_add(1);
      while (ready.load() < kThreads) std::this_thread::yield();
      for (int round = 0; round < kRounds; ++round) {
        const PreparedCall& call = calls[(round + thread) % calls.size()];
        runCall(call, result, ints, recorder);
        if (!sameResults(result, call.resultAfter) || ints != call.intAfter ||
            recorder.count() != call.lookups) {
          mismatches.fetch_add(1);
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
