// The fixtures' detectors, seen to fire: deliberately faulty entry points,
// defined here in the test program, each make one mistake a model could
// make, and the layout's guards, its damage report, its canary outputs, the
// lookup trace's miss flags and the before/after comparison must each
// report it, naming the element. A fixture whose detector never fires
// would let every contract test pass on a broken model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/CallLayout.h"
#include "host/LookupRecorder.h"
#include "interface/HostLookups.h"
#include "interface/IdentifierBlockLayout.h"
#include "tests/support/ModuleUnderTest.h"

namespace {

enum class Fault {
  none,
  writesOnePastTheOutput,
  writesOneBeforeTheOutput,
  leavesTheLastPointUnwritten,
  looksUpAnUnplacedParameter,
  writesItsAbscissae,
  writesAnUnplacedInteger,
};

const std::int32_t* property(int n) {
  return testing_support::module().typeidentif() + identifiers::kPropertyBase + n - 1;
}

// y = x1 + t over the count, shaped like a curve entry: property 13, the
// parameter property 15, input array 1 and output array 1, looked up
// through the module's exported block. Each fault is one line of it.
template <Fault fault>
void faultySimul(void* typeArg, void*, void*, void*, void*, void*, double* realData,
                 double* resultData, std::int32_t* intData, void* ctxArg) {
  const std::int32_t* block = testing_support::module().typeidentif();
  std::int32_t count, x1, in1, out1;
  getpropertyoftype_(typeArg, property(13), ctxArg, &count);
  getpropertyoftype_(typeArg, property(fault == Fault::looksUpAnUnplacedParameter ? 16 : 15),
                     ctxArg, &x1);
  getinputaroftype_(typeArg, block + identifiers::kInputArrayBase, ctxArg, &in1);
  getoutputaroftype_(typeArg, block + identifiers::kOutputArrayBase, ctxArg, &out1);

  std::int32_t n = intData[count];
  if (fault == Fault::leavesTheLastPointUnwritten) --n;
  for (std::int32_t i = 0; i < n; ++i) resultData[out1 + i] = realData[x1] + realData[in1 + i];

  if (fault == Fault::writesOnePastTheOutput) resultData[out1 + intData[count]] = 0.0;
  if (fault == Fault::writesOneBeforeTheOutput) resultData[out1 - 1] = 0.0;
  if (fault == Fault::writesItsAbscissae) realData[in1] = 0.0;
  if (fault == Fault::writesAnUnplacedInteger) {
    std::int32_t ny;
    getpropertyoftype_(typeArg, property(12), ctxArg, &ny);
    intData[ny] = 0;
  }
}

struct Outcome {
  std::vector<std::string> damage;
  std::vector<std::string> lookups;
  std::vector<bool> unwritten;  // output element still its canary
  bool inputsChanged;
  host::CallLayout layout;
};

// Three points, with variable arrays placed on both sides of the output,
// so that without its guards a stray store would land in a neighbouring
// item (and go unreported) rather than in a guard. Three integer
// properties, so that every scratch offset lies inside intData.
Outcome run(SimulFn* simul) {
  Outcome outcome{{}, {}, {}, false, {}};
  host::CallLayout& layout = outcome.layout;
  layout.setIntegerProperty(10, 7);
  layout.setIntegerProperty(11, 7);
  layout.setIntegerProperty(13, 3);
  layout.setRealProperty(15, 0.5);
  layout.setInputArray(1, std::vector<double>{1, 2, 3});
  layout.addVariableArray(1, 2);
  layout.addOutputArray(1, 3);
  layout.addVariableArray(2, 2);

  const host::HostArrays before = layout.snapshot();
  host::LookupRecorder recorder;
  simul(layout.typeArg(), nullptr, nullptr, nullptr, nullptr, nullptr, layout.realData(),
        layout.resultData(), layout.intData(), recorder.ctxArg());

  outcome.damage = layout.damage();
  outcome.lookups = recorder.labels();
  for (double y : layout.outputArray(1)) outcome.unwritten.push_back(host::isRealCanary(y));
  host::HostArrays after = layout.snapshot();
  after.resultData = before.resultData;
  outcome.inputsChanged = !(after == before);
  return outcome;
}

// The damage line for element `index` of an array, which lies past the
// item named.
std::string damageAt(const char* array, std::size_t index, const std::string& after) {
  return std::string(array) + "[" + std::to_string(index) + "] changed (guard or scratch, after " +
         after + ")";
}

const std::vector<std::string> kLookups{"P13", "P15", "I1", "O1"};

TEST(FixtureFaults, AFaultlessEntryLeavesNothingToReport) {
  // The reference point for the rows below: the same entry without a fault.
  Outcome clean = run(faultySimul<Fault::none>);
  EXPECT_EQ(clean.damage, std::vector<std::string>{});
  EXPECT_EQ(clean.lookups, kLookups);
  EXPECT_EQ(clean.unwritten, (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(clean.inputsChanged);
  const auto y = clean.layout.outputArray(1);
  EXPECT_EQ(std::vector<double>(y.begin(), y.end()), (std::vector<double>{1.5, 2.5, 3.5}));
}

TEST(FixtureFaults, AStoreJustPastTheOutputIsReportedAsDamage) {
  Outcome outcome = run(faultySimul<Fault::writesOnePastTheOutput>);
  const host::PlacedItem& out = outcome.layout.item(kLookupOutput, 1);
  EXPECT_EQ(outcome.damage,
            std::vector<std::string>{damageAt("resultData", out.offset + out.length, "O1")});
}

TEST(FixtureFaults, AStoreJustBeforeTheOutputIsReportedAsDamage) {
  Outcome outcome = run(faultySimul<Fault::writesOneBeforeTheOutput>);
  const host::PlacedItem& out = outcome.layout.item(kLookupOutput, 1);
  EXPECT_EQ(outcome.damage, std::vector<std::string>{damageAt("resultData", out.offset - 1, "V1")});
}

TEST(FixtureFaults, AnUnwrittenOutputElementStillHoldsItsCanary) {
  Outcome outcome = run(faultySimul<Fault::leavesTheLastPointUnwritten>);
  EXPECT_EQ(outcome.unwritten, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(outcome.damage, std::vector<std::string>{});  // not written is not damage
}

TEST(FixtureFaults, ALookupOfAnUnplacedItemIsFlaggedAndAnsweredFromScratch) {
  Outcome outcome = run(faultySimul<Fault::looksUpAnUnplacedParameter>);
  EXPECT_EQ(outcome.lookups, (std::vector<std::string>{"P13", "P16 (miss)", "I1", "O1"}));
  // Scratch holds canaries, and arithmetic on a quiet NaN passes its
  // payload on: every value computed from it shows as the canary too.
  EXPECT_EQ(outcome.unwritten, (std::vector<bool>{true, true, true}));
}

TEST(FixtureFaults, AStoreIntoAnInputIsSeenByTheBeforeAndAfterComparison) {
  Outcome outcome = run(faultySimul<Fault::writesItsAbscissae>);
  EXPECT_TRUE(outcome.inputsChanged);
  EXPECT_EQ(outcome.damage, std::vector<std::string>{});  // an item, not a guard
}

TEST(FixtureFaults, AStoreThroughAnIntegerMissIsReportedInTheIntegerScratch) {
  Outcome outcome = run(faultySimul<Fault::writesAnUnplacedInteger>);
  EXPECT_EQ(outcome.lookups.back(), "P12 (miss)");
  // Three integer items of one element each, guarded by two: the scratch
  // area starts at 2 + 3·3 = 11, past the last of them, P13.
  EXPECT_EQ(outcome.damage, std::vector<std::string>{damageAt("intData", 11, "P13")});
}

TEST(SubstituteHost, MissesAreAnsweredFromTheScratchOfTheItemsArray) {
  // One real property and a four-element output. Each array starts with a
  // two-element guard and every item is followed by one; scratch follows
  // the last item. realData: guard 0-1, P15 at 2, guard 3-4, scratch at 5.
  // resultData: guard 0-1, O1 at 2-5, guard 6-7, scratch at 8. intData
  // holds no item: guard 0-1, scratch at 2.
  host::CallLayout layout;
  layout.setRealProperty(15, 2.5);
  layout.addOutputArray(1, 4);
  void* table = layout.typeArg();
  host::LookupRecorder recorder;
  std::int32_t realMiss = -1, integerMiss = -1, inputMiss = -1, outputMiss = -1, variableMiss = -1;
  const std::int32_t* block = testing_support::module().typeidentif();
  getpropertyoftype_(table, property(16), recorder.ctxArg(), &realMiss);
  getpropertyoftype_(table, property(11), recorder.ctxArg(), &integerMiss);
  getinputaroftype_(table, block + identifiers::kInputArrayBase + 2, recorder.ctxArg(), &inputMiss);
  getoutputaroftype_(table, block + identifiers::kOutputArrayBase + 1, recorder.ctxArg(), &outputMiss);
  getvariablearoftype_(table, block + identifiers::kVariableArrayBase, recorder.ctxArg(), &variableMiss);

  EXPECT_EQ(recorder.labels(), (std::vector<std::string>{"P16 (miss)", "P11 (miss)", "I3 (miss)",
                                                         "O2 (miss)", "V1 (miss)"}));
  EXPECT_EQ(realMiss, 5);
  EXPECT_EQ(integerMiss, 2);
  EXPECT_EQ(inputMiss, 5);
  EXPECT_EQ(outputMiss, 8);
  EXPECT_EQ(variableMiss, 8);
}

}  // namespace
