// The exported identifier block and the helper routines exported beside it.
#include <gtest/gtest.h>

#include <vector>

#include "host/CurveCall.h"
#include "tests/CurveLayouts.h"
#include "tests/ModuleUnderTest.h"

namespace {

using testing_support::module;

// The nine groups, each counting from 1, written out independently of the
// module's source.
std::vector<std::int32_t> expectedBlock() {
  std::vector<std::int32_t> values;
  // The sizes add up to 60 and put the groups at offsets 0, 5, 8, 41, 44, 46, 47, 50 and 55. Index
  // 20 is therefore entry 20 - 8 + 1 = 13 of the third group.
  for (int groupSize : {5, 3, 33, 3, 2, 1, 3, 5, 5}) {
    for (int k = 1; k <= groupSize; ++k) values.push_back(k);
  }
  return values;
}

std::vector<std::int32_t> exportedBlock() {
  const std::int32_t* block = module().typeidentif();
  // The block is copied, so a snapshot taken before some calls stays as it was even if the
  // module's own memory changes. The 60 must equal the sum of the group sizes in expectedBlock.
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

  const host::ModelSpec& osborne1 = *host::findModel("osborne1");
  host::CurveCall call(module().entries("Osb1"), osborne1, osborne1.abscissae);
  call.sizeInit();
  const std::vector<double> start{0.5, 1.5, -1.0, 0.01, 0.02};
  call.evaluate(start);
  call.evaluate(start);
  EXPECT_EQ(exportedBlock(), before);
}

TEST(IdentifierBlock, LookupsPassAddressesInsideTheExportedBlock) {
  const std::vector<double> x(5, 0.0), t{0.0, 1.0};
  host::CallLayout layout = testing_support::curveLayout("Osb1", 2, x, t, 2);
  host::LookupRecorder recorder;
  testing_support::callSimul(testing_support::entries("Osb1"), layout, &recorder);

  const std::int32_t* block = module().typeidentif();
  ASSERT_EQ(recorder.count(), 8u);
  // Pointers are compared here, not values: each of the nine groups begins with 1, so only the
  // address tells which group a lookup meant.
  EXPECT_EQ(recorder.records()[0].identifierAddress, block + 20);  // property 13
  EXPECT_EQ(recorder.records()[7].identifierAddress, block + 44);  // output array 1
  EXPECT_EQ(recorder.wrongAddress(block), "");
}

TEST(ExportedHelpers, SqrOfDoubleSquaresItsArgument) {
  auto sqr = reinterpret_cast<double (*)(double)>(module().find("_Z3sqrIdET_S0_"));
  ASSERT_NE(sqr, nullptr) << "sqr<double> not exported under its mangled name";
  EXPECT_EQ(sqr(3.0), 9.0);
  EXPECT_EQ(sqr(-1.5), 2.25);
  // 1e200 squared is 1e400, beyond the largest double of about 1.8e308, so the product becomes
  // infinity. The two squares above are exact in binary, which allows comparison without a
  // tolerance.
  EXPECT_EQ(sqr(1e200), std::numeric_limits<double>::infinity());
}

}  // namespace
