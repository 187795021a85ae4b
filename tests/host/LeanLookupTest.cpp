// The substitute host's two paths: a layout's lean table (every answer in
// a flat table, for timed calls) answers every lookup as its checking table
// (searched, misses flagged, traced) does, and the host programs take the
// lean path only when nothing is recorded.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "calvexcom/LookupProtocol.h"
#include "host/CallLayout.h"
#include "host/CurveCall.h"
#include "host/ItemLabel.h"
#include "host/LookupRecorder.h"
#include "host/ModelCatalog.h"
#include "interface/HostLookups.h"
#include "tests/support/ModelPicks.h"

namespace {

using LookupFunction = void(void*, const std::int32_t*, void*, std::int32_t*);
constexpr std::array<LookupFunction*, 4> kLookups{getpropertyoftype_, getinputaroftype_,
                                                  getoutputaroftype_, getvariablearoftype_};

std::int32_t answer(LookupKind kind, void* typeArg, std::int32_t identifier, void* ctxArg) {
  std::int32_t offset = -12345;
  kLookups[kind](typeArg, &identifier, ctxArg, &offset);
  return offset;
}

TEST(LeanLookups, AnswerEveryIdentifierAsTheCheckingHostDoes) {
  // Items of every kind, integer and real properties, and one property the
  // flat table does not reach (40), so that path is asked too.
  host::CallLayout layout;
  layout.setIntegerProperty(11, 3);
  layout.setIntegerProperty(13, 5);
  for (int property : {1, 6, 15, 21, 25, 28, 32, 33, 40}) layout.setRealProperty(property, property);
  layout.setInputArray(1, std::vector<double>(5, 1.0));
  layout.setInputArray(3, std::vector<double>(7, 2.0));
  layout.addOutputArray(2, 7);
  layout.addVariableArray(1, 3);
  void* checking = layout.typeArg();
  void* lean = layout.leanTypeArg();
  ASSERT_EQ(static_cast<const LookupTable*>(checking)->flatIdentifiers, 0);
  ASSERT_EQ(static_cast<const LookupTable*>(lean)->flatIdentifiers, kLookupFlatIdentifiers);

  host::LookupRecorder recorder;
  int placedSeen = 0;
  for (LookupKind kind : {kLookupProperty, kLookupInput, kLookupOutput, kLookupVariable}) {
    for (std::int32_t identifier = -3; identifier <= 45; ++identifier) {
      recorder.clear();
      const std::int32_t searched = answer(kind, checking, identifier, recorder.ctxArg());
      ASSERT_EQ(recorder.count(), 1u);
      const bool miss = recorder.records()[0].miss != 0;
      const std::int32_t flat = answer(kind, lean, identifier, nullptr);
      EXPECT_EQ(flat, searched) << host::itemLabel(kind, identifier);
      if (!miss) {
        // A placed item is answered with the offset it was placed at.
        EXPECT_EQ(flat, layout.item(kind, identifier).offset) << host::itemLabel(kind, identifier);
        ++placedSeen;
      }
    }
  }
  EXPECT_EQ(placedSeen, static_cast<int>(layout.items().size()));
}

TEST(LeanLookups, FollowTheLayoutWhenItMoves) {
  std::optional<host::CallLayout> source(std::in_place);
  source->setRealProperty(18, 4.0);
  const std::int32_t before = answer(kLookupProperty, source->leanTypeArg(), 18, nullptr);
  host::CallLayout moved(std::move(*source));
  // A new layout where the old one stood, with P18 elsewhere: the moved
  // layout's lean table must not answer from this one.
  source.emplace();
  source->setRealProperty(31, 1.0);
  source->setRealProperty(18, 5.0);
  ASSERT_NE(answer(kLookupProperty, source->leanTypeArg(), 18, nullptr), before);

  void* lean = moved.leanTypeArg();
  EXPECT_EQ(answer(kLookupProperty, lean, 18, nullptr), before);
  EXPECT_EQ(moved.realData()[answer(kLookupProperty, lean, 18, nullptr)], 4.0);
}

// What the model sees of a CurveCall's evaluation: whether the table behind
// typeArg is the lean one, and the ctxArg.
struct SeenCall {
  bool lean = false;
  void* ctxArg = nullptr;
  int calls = 0;
};
SeenCall seen;

void recordingSimul(void* typeArg, void*, void*, void*, void*, void*, double*, double*,
                    std::int32_t*, void* ctxArg) {
  seen.lean = static_cast<const LookupTable*>(typeArg)->flatIdentifiers > 0;
  seen.ctxArg = ctxArg;
  ++seen.calls;
}
void inertSizeInit(void*, void*, void*, void*, void*, void*, std::int32_t*, void*) {}

TEST(LeanLookups, CurveCallsAreLeanUnlessRecorded) {
  const host::ModelSpec& curve = testing_support::aCurve();
  host::CurveCall call(host::ModelEntries{inertSizeInit, recordingSimul}, curve, curve.abscissae);
  const std::vector<double> x = host::startValues(curve);
  seen = {};
  call.evaluate(x);
  EXPECT_EQ(seen.calls, 1);
  EXPECT_TRUE(seen.lean);
  EXPECT_EQ(seen.ctxArg, nullptr);

  host::LookupRecorder recorder;
  call.evaluate(x, recorder.ctxArg());
  EXPECT_EQ(seen.calls, 2);
  EXPECT_FALSE(seen.lean);
  EXPECT_EQ(seen.ctxArg, recorder.ctxArg());
}

}  // namespace
