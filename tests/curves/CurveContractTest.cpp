// What every curve model owes the host, checked on each of them: its
// lookups in order and before any array access, made even for an empty
// count; only the first count output elements written; a sizing entry that
// does nothing.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <vector>

#include "description/ModelExpectations.h"
#include "tests/support/CurveLayouts.h"
#include "tests/support/ModuleUnderTest.h"

namespace {

using testing_support::callSimul;
using testing_support::callSizeInit;
using testing_support::curveLayout;
using testing_support::entries;

// A curve's lookups in call order, from its expectations.
struct CurveCase {
  std::string prefix;
  std::vector<std::string> lookups;
};

void PrintTo(const CurveCase& c, std::ostream* os) { *os << c.prefix; }

std::vector<CurveCase> curveCases() {
  std::vector<CurveCase> cases;
  for (const testing_support::ModelExpectations& model : testing_support::modelExpectations()) {
    if (!model.lookups.empty()) cases.push_back({model.prefix, model.lookups});
  }
  return cases;
}

const std::vector<double>& start(const CurveCase& c) {
  static std::map<std::string, std::vector<double>> values;
  auto& x = values[c.prefix];
  if (x.empty()) x = host::startValues(*host::findModel(c.prefix));
  return x;
}

const std::vector<double> kThreeAbscissae{1.0, 2.0, 3.0};

class CurveContract : public testing::TestWithParam<CurveCase> {
 protected:
  host::CallLayout layout(std::int32_t count, std::size_t outputLength = 3) {
    return curveLayout(GetParam().prefix, count, start(GetParam()), kThreeAbscissae, outputLength);
  }
  host::ModelEntries model() { return entries(GetParam().prefix); }
};

TEST_P(CurveContract, LooksUpItsItemsInOrderThroughTheExportedBlock) {
  host::CallLayout call = layout(3);
  host::LookupRecorder recorder;
  callSimul(model(), call, &recorder);
  EXPECT_EQ(recorder.labels(), GetParam().lookups);
  EXPECT_EQ(recorder.wrongAddress(testing_support::module().typeidentif()), "");
}

TEST_P(CurveContract, EveryLookupComesBeforeAnyArrayAccess) {
  // The count starts at 0 and becomes 3 only during the last lookup: an
  // entry that read it any earlier would evaluate nothing.
  host::CallLayout call = layout(0);
  const host::HostArrays before = call.snapshot();
  host::LookupRecorder recorder;
  std::size_t untouched = 0;
  recorder.setObserver([&](const LookupRecord& record) {
    if (call.snapshot() == before) ++untouched;
    if (record.kind == kLookupOutput) call.integerProperty(13) = 3;
  });
  callSimul(model(), call, &recorder);

  EXPECT_EQ(untouched, GetParam().lookups.size());
  for (double y : call.outputArray(1)) EXPECT_FALSE(host::isRealCanary(y));
}

TEST_P(CurveContract, EmptyCountLooksUpEverythingAndWritesNothing) {
  for (std::int32_t count : {0, -1, std::numeric_limits<std::int32_t>::min()}) {
    SCOPED_TRACE(count);
    host::CallLayout call = layout(count);
    const host::HostArrays before = call.snapshot();
    host::LookupRecorder recorder;
    callSimul(model(), call, &recorder);
    EXPECT_EQ(recorder.labels(), GetParam().lookups);
    EXPECT_TRUE(call.snapshot() == before);
  }
}

TEST_P(CurveContract, WritesOnlyTheFirstCountOutputElements) {
  for (std::int32_t count : {1, 2}) {
    SCOPED_TRACE(count);
    host::CallLayout call = layout(count);
    const host::HostArrays before = call.snapshot();
    callSimul(model(), call);

    host::HostArrays after = call.snapshot();
    after.resultData = before.resultData;
    EXPECT_TRUE(after == before) << "realData or intData written";
    EXPECT_EQ(call.damage(), std::vector<std::string>{});
    const auto y = call.outputArray(1);
    for (std::int32_t i = 0; i < 3; ++i) EXPECT_EQ(host::isRealCanary(y[i]), i >= count) << i;
  }
}

TEST_P(CurveContract, SizingEntryMakesNoLookupAndWritesNothing) {
  host::CallLayout call = layout(3);
  const host::HostArrays before = call.snapshot();
  host::LookupRecorder recorder;
  callSizeInit(model(), call, &recorder);
  EXPECT_EQ(recorder.count(), 0u);
  EXPECT_TRUE(call.snapshot() == before);
  // Whatever its arguments: all of them null.
  model().sizeInit(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

TEST_P(CurveContract, NullArgumentsTwoToSixAreHarmless) {
  host::CallLayout call = layout(2);
  model().simul(call.typeArg(), nullptr, nullptr, nullptr, nullptr, nullptr, call.realData(),
                call.resultData(), call.intData(), nullptr);
  EXPECT_FALSE(host::isRealCanary(call.outputArray(1)[1]));
}

INSTANTIATE_TEST_SUITE_P(Curves, CurveContract, testing::ValuesIn(curveCases()),
                         [](const testing::TestParamInfo<CurveCase>& info) { return info.param.prefix; });

}  // namespace
