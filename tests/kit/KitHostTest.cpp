// The C host of tests/kit/KitHost.c, which reaches the module only through
// the kit's header: it finds every model the header lists, and each one's
// lookups and values are what the substitute host's recorder and the
// reference formulas say they are. The header lists the models of the
// catalog (the build lines), in its order.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "description/ModelExpectations.h"
#include "host/ItemLabel.h"
#include "host/ModelCatalog.h"
#include "reference/ReferenceCall.h"
#include "tests/kit/KitHost.h"
#include "tests/support/CurveLayouts.h"
#include "tests/support/ModuleUnderTest.h"
#include "tests/support/RecordedCalls.h"
#include "tests/support/SurfaceLayouts.h"

namespace {

using testing_support::sameBits;

constexpr double kT[] = {1, 2.5, 9};
constexpr int kNx = 3, kNy = 2;
constexpr double kXStart = -1, kXEnd = 2, kYStart = 0.5, kYEnd = 1.5;

// The first position of each kind's identifiers in typeidentif_.
constexpr int kBase[] = {8, 41, 44, 47};

std::vector<std::string> labels(const KitLookup* lookups, int count) {
  std::vector<std::string> result;
  for (int k = 0; k < count; ++k) {
    result.push_back(host::itemLabel(lookups[k].kind, lookups[k].identifier) + (lookups[k].miss ? " (miss)" : ""));
  }
  return result;
}

// What a recorder sees of the two calls on a layout of the test's own.
std::pair<std::vector<std::string>, std::vector<std::string>> recorded(const host::ModelSpec& model) {
  return testing_support::recordedLookups(model, kT, {kNx, kNy, kXStart, kXEnd, kYStart, kYEnd});
}

double axis(int i, int n, double start, double end) { return i * ((end - start) / (n - 1)) + start; }

class KitCHost : public testing::Test {
 protected:
  void SetUp() override {
    char prefixes[KIT_MAX_MODELS][32];
    int surfaces[KIT_MAX_MODELS];
    count_ = kitHeaderModels(prefixes, surfaces, KIT_MAX_MODELS);
    ASSERT_GT(count_, 0);
    ASSERT_LE(count_, KIT_MAX_MODELS);
    std::vector<KitInputs> inputs(count_);
    for (int m = 0; m < count_; ++m) {
      prefixes_.push_back(prefixes[m]);
      surfaces_.push_back(surfaces[m]);
      const host::ModelSpec* model = host::findModel(prefixes[m]);
      ASSERT_NE(model, nullptr) << prefixes[m];
      KitInputs& in = inputs[m];
      in = KitInputs{};
      for (const host::ParameterSpec& parameter : model->parameters) in.properties[parameter.property] = parameter.start;
      in.curvePoints = 3;
      std::copy(std::begin(kT), std::end(kT), in.t);
      in.nx = kNx;
      in.ny = kNy;
      in.properties[28] = kXStart;
      in.properties[29] = kXEnd;
      in.properties[31] = kYStart;
      in.properties[32] = kYEnd;
    }
    runs_.resize(count_);
    const char* problem = kitHostRun(testing_support::module().path().c_str(), inputs.data(), runs_.data(), count_);
    ASSERT_EQ(problem, nullptr) << problem;
  }

  int count_ = 0;
  std::vector<std::string> prefixes_;
  std::vector<int> surfaces_;
  std::vector<KitModelRun> runs_;
};

TEST_F(KitCHost, TheHeaderListsTheCatalogsModelsInItsOrder) {
  std::vector<std::string> catalog;
  std::vector<int> kinds;
  for (const host::ModelSpec& model : host::models()) {
    catalog.push_back(model.prefix);
    kinds.push_back(model.kind == host::ModelKind::surface);
  }
  EXPECT_EQ(prefixes_, catalog);
  EXPECT_EQ(surfaces_, kinds);
}

TEST_F(KitCHost, EachModelLooksUpWhatTheRecorderRecords) {
  for (const KitModelRun& run : runs_) {
    SCOPED_TRACE(run.prefix);
    const host::ModelSpec& model = *host::findModel(run.prefix);
    const auto [sizing, evaluation] = recorded(model);
    EXPECT_EQ(labels(run.sizing, run.sizingLookups), sizing);
    EXPECT_EQ(labels(run.simul, run.simulLookups), evaluation);
    if (model.kind == host::ModelKind::curve) {
      EXPECT_EQ(labels(run.simul, run.simulLookups), testing_support::expectationsFor(model.prefix)->lookups);
    }
    // Through the block's own integers, none of them missed by a layout
    // that holds every item.
    for (const KitLookup* lookups : {run.sizing, run.simul}) {
      const int count = lookups == run.sizing ? run.sizingLookups : run.simulLookups;
      for (int k = 0; k < count; ++k) {
        EXPECT_EQ(lookups[k].position, kBase[lookups[k].kind] + lookups[k].identifier - 1);
        EXPECT_EQ(lookups[k].miss, 0);
      }
    }
  }
}

TEST_F(KitCHost, EachModelGivesTheReferenceValues) {
  for (const KitModelRun& run : runs_) {
    SCOPED_TRACE(run.prefix);
    const host::ModelSpec& model = *host::findModel(run.prefix);
    const std::vector<double> x = host::startValues(model);
    if (model.kind == host::ModelKind::curve) {
      ASSERT_EQ(run.points, 3);
      for (int i = 0; i < 3; ++i) {
        const double expected = reference::curveModel(model.prefix)->value(kT[i], x.data());
        EXPECT_TRUE(sameBits(run.values[i], expected)) << i << ": " << run.values[i] << " against " << expected;
      }
      continue;
    }
    EXPECT_EQ(run.pointCount, kNx * kNy);
    ASSERT_EQ(run.points, kNx * kNy);
    const reference::SurfaceFormula formula = reference::surfaceFormula(model.prefix);
    for (int j = 0; j < kNy; ++j) {
      for (int i = 0; i < kNx; ++i) {
        const double expected = formula(axis(i, kNx, kXStart, kXEnd), axis(j, kNy, kYStart, kYEnd), x.data());
        EXPECT_TRUE(sameBits(run.values[j * kNx + i], expected)) << i << "," << j << ": " << run.values[j * kNx + i];
      }
    }
    for (int i = 0; i < kNx; ++i) EXPECT_TRUE(sameBits(run.xAxis[i], axis(i, kNx, kXStart, kXEnd))) << i;
    for (int j = 0; j < kNy; ++j) EXPECT_TRUE(sameBits(run.yAxis[j], axis(j, kNy, kYStart, kYEnd))) << j;
  }
}

}  // namespace
