// The substitute host's protocol header is C: a C unit compiled from it
// sees the same structures, offsets and rules as the C++ programs.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>

#include "tests/interface/LookupProtocolLayout.h"

namespace {

TEST(LookupProtocol, CAndCppSeeTheSameLayout) {
  std::array<std::size_t, kLookupProtocolLayoutSize> inC{}, inCpp{};
  lookupProtocolLayoutInC(inC.data());
  LOOKUP_PROTOCOL_LAYOUT(inCpp);
  EXPECT_EQ(inC, inCpp);
  // The rule both sides apply: properties 10 to 13 are integers.
  EXPECT_EQ(inCpp[19], 0u);
  EXPECT_EQ(inCpp[20], 1u);
  EXPECT_EQ(inCpp[21], 1u);
  EXPECT_EQ(inCpp[22], 0u);
  EXPECT_EQ(inCpp[24], std::size_t{kLookupProtocolLayoutSize} - 1);
}

}  // namespace
