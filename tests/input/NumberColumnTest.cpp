// NumberColumn hands over what was pushed, in order and whole, across
// many of its blocks, and is left empty.
#include <gtest/gtest.h>

#include <vector>

#include "input/TextInput.h"

namespace {

TEST(NumberColumnTest, TakeGivesEveryNumberInTheOrderPushedAndLeavesTheColumnEmpty) {
  // Far more numbers than one block of the deque holds, each telling its
  // position apart.
  constexpr int kCount = 10000;
  input::NumberColumn column;
  std::vector<double> pushed;
  for (int i = 0; i < kCount; ++i) {
    const double value = 0.5 * i - 7;
    column.push(value);
    pushed.push_back(value);
  }
  ASSERT_EQ(column.size(), pushed.size());
  const std::vector<double> taken = column.take("test", kCount);
  EXPECT_EQ(taken, pushed);
  EXPECT_TRUE(column.empty());
}

}  // namespace
