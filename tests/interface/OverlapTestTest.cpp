// The skeletons' overlap tests, which pick the loop that reads its inputs
// once, against the plain definition (two byte ranges share a byte), at
// the address space's ends too, where the unsigned arithmetic wraps.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "interface/Disjoint.h"

namespace {

// [a, a + aBytes) and [b, b + bBytes) share a byte, counted out one by one
// (the ranges below do not wrap past the end of the address space).
bool shareAByte(std::uintptr_t a, std::size_t aBytes, std::uintptr_t b, std::size_t bBytes) {
  for (std::size_t i = 0; i < aBytes; ++i) {
    const std::uintptr_t byte = a + i;
    if (byte >= b && byte - b < bBytes) return true;
  }
  return false;
}

const void* at(std::uintptr_t address) { return reinterpret_cast<const void*>(address); }

TEST(OverlapTests, DisjointIsNoSharedByte) {
  constexpr std::uintptr_t kTop = UINTPTR_MAX - 64;
  for (std::uintptr_t base : {std::uintptr_t{0x1000}, kTop - 48}) {
    for (std::size_t aBytes : {1u, 4u, 8u, 24u}) {
      for (std::size_t bBytes : {1u, 4u, 8u, 16u}) {
        for (std::uintptr_t shift = 0; shift <= 48; ++shift) {
          const std::uintptr_t a = base + 24, b = base + shift;
          EXPECT_EQ(testmodels::disjoint(at(a), aBytes, at(b), bBytes),
                    !shareAByte(a, aBytes, b, bBytes))
              << "a=" << a << "+" << aBytes << " b=" << b << "+" << bBytes;
        }
      }
    }
  }
}

TEST(OverlapTests, ElementsClearOfTheStoresAreThoseSharingNoByte) {
  // Doubles of one array at element offsets around n stores, the array's
  // start placed so that the stores begin at every byte alignment to it.
  constexpr std::size_t n = 3;
  for (std::uintptr_t arrayStart : {std::uintptr_t{0x10000}, UINTPTR_MAX - 0x3ff}) {
    for (std::uintptr_t misalign = 0; misalign < 8; ++misalign) {
      const std::uintptr_t out = arrayStart + 8 * 40 + misalign;
      const testmodels::ElementsClearOf clear(reinterpret_cast<const double*>(arrayStart),
                                              reinterpret_cast<const double*>(out), n);
      for (std::int32_t offset = 30; offset <= 50; ++offset) {
        const std::uintptr_t element = arrayStart + 8 * static_cast<std::uintptr_t>(offset);
        EXPECT_EQ(clear(offset), !shareAByte(element, 8, out, 8 * n))
            << "offset " << offset << " misalign " << misalign;
      }
    }
  }
}

TEST(OverlapTests, NegativeOffsetsReachBackwards) {
  // An array whose element 0 lies after the stores: offset -k is k doubles
  // before it, as the module's own address arithmetic takes it.
  alignas(8) static double memory[16];
  const testmodels::ElementsClearOf clear(&memory[10], &memory[4], 2);  // stores: 4, 5
  EXPECT_TRUE(clear(-7));   // element 3
  EXPECT_FALSE(clear(-6));  // element 4
  EXPECT_FALSE(clear(-5));  // element 5
  EXPECT_TRUE(clear(-4));   // element 6
  EXPECT_TRUE(clear(0));
}

}  // namespace
