// The random starts' rule: splitmix64 as published, the spread's exponent,
// the zero start and the box.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "modelhost/StartDraws.h"

namespace {

using modelhost::drawStart;
using modelhost::StartRule;

TEST(StartDraws, Splitmix64IsVignasGenerator) {
  // The first three outputs of Vigna's splitmix64.c from state 0: each
  // output is the finalizer of the state advanced by the golden gamma.
  EXPECT_EQ(modelhost::splitmix64(0), 0xE220A8397B1DCDAFULL);
  EXPECT_EQ(modelhost::splitmix64(0x9E3779B97F4A7C15ULL), 0x6E789E6AA1B965F4ULL);
  EXPECT_EQ(modelhost::splitmix64(2 * 0x9E3779B97F4A7C15ULL), 0x06C45D188009454FULL);
}

TEST(StartDraws, AnExponentWithoutSpreadScalesEveryStartByItsPowerOfTen) {
  StartRule rule;
  rule.x0 = {3, -0.5, 0.25};
  rule.spreadLow = rule.spreadHigh = 2;
  for (std::uint64_t start : {0u, 1u, 99u}) {
    EXPECT_EQ(drawStart(rule, 5, start), (std::vector<double>{300, -50, 25})) << start;
  }
}

TEST(StartDraws, EachStartWithinItsRangeAndItsOwn) {
  StartRule rule;
  rule.x0 = {2, 0, 1};
  rule.lower = {std::nullopt, std::nullopt, -4.0};
  rule.upper = {std::nullopt, std::nullopt, -3.0};
  std::vector<std::vector<double>> seen;
  for (std::uint64_t start = 0; start < 200; ++start) {
    const std::vector<double> values = drawStart(rule, 11, start);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_GE(values[0], 0.2);  // 2 · 10^[-1, 1)
    EXPECT_LT(values[0], 20.0);
    EXPECT_GE(values[1], -0.1);  // a zero x0: within ±1/10
    EXPECT_LT(values[1], 0.1);
    EXPECT_GE(values[2], -4.0);  // the box
    EXPECT_LT(values[2], -3.0);
    seen.push_back(values);
  }
  // Both halves of each range are met, and no two starts are the same.
  for (std::size_t j = 0; j < 3; ++j) {
    const double middle = j == 0 ? 2.0 : j == 1 ? 0.0 : -3.5;
    const auto below = std::count_if(seen.begin(), seen.end(), [&](const auto& v) { return v[j] < middle; });
    EXPECT_GT(below, 60) << j;
    EXPECT_LT(below, 140) << j;
  }
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
}

}  // namespace
