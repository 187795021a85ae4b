// The exported identifier block and the helper routines exported beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#if !defined(_WIN32)
#  include <dlfcn.h>
#endif

#include "host/CurveCall.h"
#include "tests/support/CurveLayouts.h"
#include "tests/support/ModelPicks.h"
#include "tests/support/SurfaceLayouts.h"
#include "tests/support/ModuleUnderTest.h"

namespace {

using testing_support::module;

// The nine groups, each counting from 1, written out independently of the
// module's source.
std::vector<std::int32_t> expectedBlock() {
  std::vector<std::int32_t> values;
  for (int groupSize : {5, 3, 33, 3, 2, 1, 3, 5, 5}) {
    for (int k = 1; k <= groupSize; ++k) values.push_back(k);
  }
  return values;
}

std::vector<std::int32_t> exportedBlock() {
  const std::int32_t* block = module().typeidentif();
  return {block, block + 60};
}

TEST(IdentifierBlock, HoldsTheSixtyPublishedValues) {
  EXPECT_EQ(exportedBlock(), expectedBlock());
  const std::int32_t* block = module().typeidentif();
  EXPECT_EQ(block[20], 13);  // property 13
  EXPECT_EQ(block[45], 2);   // output array 2
  EXPECT_EQ(block[47], 1);   // variable array 1
}

TEST(IdentifierBlock, UnchangedByCallsAndByBlockData) {
  const auto before = exportedBlock();
  auto blockData = reinterpret_cast<void (*)()>(module().find("_BLOCK_DATA__"));
  ASSERT_NE(blockData, nullptr);
  blockData();

  const host::ModelSpec& curve = testing_support::aCurve();
  host::CurveCall call(module().entries(curve.prefix), curve, curve.abscissae);
  call.sizeInit();
  const std::vector<double> start = host::startValues(curve);
  call.evaluate(start);
  call.evaluate(start);
  EXPECT_EQ(exportedBlock(), before);
}

TEST(IdentifierBlock, LookupsPassAddressesInsideTheExportedBlock) {
  const host::ModelSpec& curve = testing_support::aCurve();
  const std::vector<double> x(curve.parameters.size(), 0.0), t{0.0, 1.0};
  host::CallLayout layout = testing_support::curveLayout(curve.prefix, 2, x, t, 2);
  host::LookupRecorder recorder;
  testing_support::callSimul(testing_support::entries(curve.prefix), layout, &recorder);

  // The lookups in the order the curve's expectations give them.
  const std::vector<std::string>& lookups = testing_support::expectationsOf(curve).lookups;
  const auto at = [&](const std::string& label) {
    return static_cast<std::size_t>(std::find(lookups.begin(), lookups.end(), label) - lookups.begin());
  };
  const std::int32_t* block = module().typeidentif();
  ASSERT_EQ(recorder.count(), lookups.size());
  ASSERT_LT(at("P13"), lookups.size());
  ASSERT_LT(at("O1"), lookups.size());
  EXPECT_EQ(recorder.records()[at("P13")].identifierAddress, block + 20);  // property 13
  EXPECT_EQ(recorder.records()[at("O1")].identifierAddress, block + 44);   // output array 1
  EXPECT_EQ(recorder.wrongAddress(block), "");
}

TEST(ExportedHelpers, SqrOfDoubleSquaresItsArgument) {
  auto sqr = reinterpret_cast<double (*)(double)>(module().find("_Z3sqrIdET_S0_"));
  ASSERT_NE(sqr, nullptr) << "sqr<double> not exported under its mangled name";
  EXPECT_EQ(sqr(3.0), 9.0);
  EXPECT_EQ(sqr(-1.5), 2.25);
  EXPECT_EQ(sqr(1e200), std::numeric_limits<double>::infinity());
}

#if !defined(_WIN32)
// A DLL's references to its own data are direct. A shared library's go
// through the GOT, which the dynamic linker fills from the global scope
// first: a block of the same name loaded earlier with RTLD_GLOBAL (by a
// host, or another module) would be what the lookups are given. The
// module must name its items by its own block all the same.
TEST(IdentifierBlock, ABlockOfTheSameNameLoadedEarlierIsNotUsed) {
  void* decoy = dlopen(TESTMODELS_DECOY_BLOCK, RTLD_NOW | RTLD_GLOBAL);
  ASSERT_NE(decoy, nullptr) << dlerror();
  // A fresh copy of the module, so its references are bound now, with the
  // decoy in the global scope.
  const std::string copy = testing_support::scratchFilePath("module-after-decoy.so");
  std::filesystem::copy_file(module().path(), copy,
                             std::filesystem::copy_options::overwrite_existing);
  {
    const host::ModelModule fresh(copy);
    ASSERT_NE(fresh.typeidentif(), static_cast<const std::int32_t*>(dlsym(decoy, "typeidentif_")));

    // The sizing entry: its lookups go wrong harmlessly (a miss is given
    // scratch), where an evaluation would read a canary as its count.
    testing_support::SurfaceSetup setup({1, 2, 3, 4, 5, 6}, 3, 4);
    setup.pointCount = 0;
    host::CallLayout layout = testing_support::surfaceLayout(setup);
    host::LookupRecorder recorder;
    testing_support::callSizeInit(fresh.entries(testing_support::aSurface().prefix), layout, &recorder);

    ASSERT_EQ(recorder.count(), 3u);
    const std::int32_t* block = fresh.typeidentif();
    for (const LookupRecord& record : recorder.records()) {
      EXPECT_GE(record.identifierAddress, block);
      EXPECT_LT(record.identifierAddress, block + 60);
      EXPECT_FALSE(record.miss) << "identifier " << record.identifier;
    }
    EXPECT_EQ(layout.integerValue(10), 12);
  }
  std::filesystem::remove(copy);
  dlclose(decoy);
}
#endif

}  // namespace
