// The substitute host's own behaviour: the answer to a lookup of an item
// the layout does not hold, a trace with less room than the lookups, and
// calls from several threads at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>

#include "host/CallLayout.h"
#include "host/CurveCall.h"
#include "host/LookupRecorder.h"
#include "host/ModuleLoader.h"
#include "interface/HostLookups.h"
#include "interface/IdentifierBlockLayout.h"
#include "tests/support/ModelPicks.h"
#include "tests/support/ReferenceOutput.h"

namespace {

TEST(SubstituteHost, LookupOfAnUnplacedItemIsAMissIntoScratch) {
  host::CallLayout layout;
  layout.setRealProperty(15, 2.5);
  layout.addOutputArray(1, 4);
  host::LookupRecorder recorder;

  const host::ModelModule module(host::defaultModulePath());
  const std::int32_t* block = module.typeidentif();
  void* table = layout.typeArg();
  std::int32_t placed = -1, missingProperty = -1, missingInteger = -1, missingOutput = -1;
  getpropertyoftype_(table, block + identifiers::kPropertyBase + 14, recorder.ctxArg(), &placed);
  getpropertyoftype_(table, block + identifiers::kPropertyBase + 15, recorder.ctxArg(), &missingProperty);
  getpropertyoftype_(table, block + identifiers::kPropertyBase + 10, recorder.ctxArg(), &missingInteger);
  getoutputaroftype_(table, block + identifiers::kOutputArrayBase + 1, recorder.ctxArg(), &missingOutput);

  EXPECT_EQ(recorder.labels(),
            (std::vector<std::string>{"P15", "P16 (miss)", "P11 (miss)", "O2 (miss)"}));
  EXPECT_EQ(layout.realData()[placed], 2.5);
  // Scratch offsets are used by no placed item.
  for (const host::PlacedItem& item : layout.items()) {
    const std::int32_t scratch =
        item.array == host::HostArray::realData ? missingProperty : missingOutput;
    EXPECT_FALSE(scratch >= item.offset &&
                 scratch < item.offset + static_cast<std::int32_t>(item.length));
  }
  EXPECT_TRUE(host::isRealCanary(layout.realData()[missingProperty]));
  EXPECT_EQ(layout.intData()[missingInteger], host::kIntCanary);
  EXPECT_TRUE(host::isRealCanary(layout.resultData()[missingOutput]));
}

// A trace keeps the first lookups that fit its room and counts every one;
// nothing past the room is written. Five lookups against each room: none,
// one, one short, exact, more than enough.
class SubstituteHostTrace : public testing::TestWithParam<std::int32_t> {};

TEST_P(SubstituteHostTrace, KeepsWhatFitsAndCountsEveryLookup) {
  const std::int32_t room = GetParam();
  host::CallLayout layout;
  layout.setRealProperty(15, 2.5);
  layout.addOutputArray(1, 4);
  void* table = layout.typeArg();
  const host::ModelModule module(host::defaultModulePath());
  const std::int32_t* block = module.typeidentif();
  // Properties 15, 16, 17, then output arrays 1 and 2: five lookups.
  const auto lookUpFive = [&](void* ctxArg) {
    std::int32_t offset = -1;
    for (int n = 15; n <= 17; ++n) {
      getpropertyoftype_(table, block + identifiers::kPropertyBase + n - 1, ctxArg, &offset);
    }
    getoutputaroftype_(table, block + identifiers::kOutputArrayBase, ctxArg, &offset);
    getoutputaroftype_(table, block + identifiers::kOutputArrayBase + 1, ctxArg, &offset);
  };
  const std::vector<std::string> all{"P15", "P16 (miss)", "P17 (miss)", "O1", "O2 (miss)"};
  const auto kept = static_cast<std::size_t>(std::min(room, 5));
  const std::vector<std::string> first(all.begin(),
                                       all.begin() + static_cast<std::ptrdiff_t>(kept));

  // The trace as a host fills it in, with three guard records after its room.
  constexpr int kGuards = 3;
  std::vector<LookupRecord> records(static_cast<std::size_t>(room + kGuards));
  std::memset(records.data(), 0xA5, records.size() * sizeof(LookupRecord));
  const std::vector<LookupRecord> untouched = records;
  LookupTrace trace{};
  trace.records = records.data();
  trace.capacity = room;
  lookUpFive(&trace);
  EXPECT_EQ(trace.count, 5);
  EXPECT_EQ(std::memcmp(records.data() + room, untouched.data() + room,
                        kGuards * sizeof(LookupRecord)),
            0)
      << "a record written past the room of " << room;
  std::vector<std::string> labels;
  for (std::size_t k = 0; k < kept; ++k) labels.push_back(host::lookupLabel(records[k]));
  EXPECT_EQ(labels, first);

  // The recorder over a trace of the same room; its observer sees all five.
  host::LookupRecorder recorder(static_cast<std::size_t>(room));
  int observed = 0;
  recorder.setObserver([&observed](const LookupRecord&) { ++observed; });
  lookUpFive(recorder.ctxArg());
  EXPECT_EQ(recorder.count(), 5u);
  EXPECT_EQ(recorder.labels(), first);
  EXPECT_EQ(observed, 5);
}

INSTANTIATE_TEST_SUITE_P(Rooms, SubstituteHostTrace, testing::Values(0, 1, 4, 5, 7));

TEST(SubstituteHost, ThreadsWithTheirOwnLayoutsCallAtOnce) {
  const host::ModelModule module(host::defaultModulePath());
  const host::ModelSpec& curve = testing_support::aCurve();
  const auto entries = module.entries(curve.prefix);
  const std::size_t lookups = testing_support::expectationsOf(curve).lookups.size();

  // Each thread evaluates its own parameters many times over, recording
  // every lookup; any shared state would mix the threads' offsets or traces.
  // One thread has the standard start, the other x1 moved by 10.
  const std::vector<double> startA = host::startValues(curve);
  std::vector<double> startB = startA;
  startB[0] += 10;
  auto work = [&](const std::vector<double>* x, std::vector<double>* last, std::size_t* recorded) {
    host::CurveCall call(entries, curve, curve.abscissae);
    host::LookupRecorder recorder(16);
    for (int round = 0; round < 2000; ++round) {
      recorder.clear();
      call.evaluate(*x, recorder.ctxArg());
      if (recorder.count() != lookups || !call.layout().damage().empty()) return;
    }
    const auto y = call.layout().outputArray(1);
    last->assign(y.begin(), y.end());
    *recorded = recorder.count();
  };
  std::vector<double> a, b;
  std::size_t lookupsA = 0, lookupsB = 0;
  std::thread first(work, &startA, &a, &lookupsA);
  std::thread second(work, &startB, &b, &lookupsB);
  first.join();
  second.join();

  ASSERT_EQ(a.size(), curve.abscissae.size());
  ASSERT_EQ(b.size(), curve.abscissae.size());
  EXPECT_EQ(lookupsA, lookups);
  EXPECT_EQ(lookupsB, lookups);
  // Each thread's values are its own parameters', exactly.
  for (std::size_t i = 0; i < a.size(); ++i) {
    const double t = curve.abscissae[i];
    EXPECT_EQ(a[i], testing_support::referenceValue(curve, startA, t)) << "t = " << t;
    EXPECT_EQ(b[i], testing_support::referenceValue(curve, startB, t)) << "t = " << t;
  }
  EXPECT_NE(a[0], b[0]);
}

}  // namespace
