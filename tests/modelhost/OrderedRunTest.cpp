// runOrdered: results in the order of the work whatever order they finish
// in, never more than the window under way, a stop that writes the
// finished results before the first unfinished one, a failure rethrown.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "modelhost/OrderedRun.h"

namespace {

using modelhost::runOrdered;

// Every third piece takes longer, so that later pieces finish first.
std::string slowEveryThird(std::size_t k) {
  if (k % 3 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(3));
  return std::to_string(k);
}

TEST(OrderedRun, ResultsInTheOrderOfTheWorkForAnyNumberOfThreads) {
  for (int jobs : {1, 2, 5}) {
    std::vector<std::size_t> order;
    std::vector<std::string> results;
    const std::size_t written = runOrdered(
        30, {jobs}, slowEveryThird,
        [&](std::size_t k, std::string&& result) {
          order.push_back(k);
          results.push_back(std::move(result));
        },
        [] { return false; });
    EXPECT_EQ(written, 30u);
    ASSERT_EQ(order.size(), 30u) << jobs;
    for (std::size_t k = 0; k < order.size(); ++k) {
      EXPECT_EQ(order[k], k) << jobs;
      EXPECT_EQ(results[k], std::to_string(k)) << jobs;
    }
  }
}

TEST(OrderedRun, NoPieceBegunBeyondTheWindowPastTheWritten) {
  constexpr std::size_t kWindow = 3;
  std::atomic<std::size_t> written{0}, farthestAhead{0};
  runOrdered(
      60, {8, kWindow},
      [&](std::size_t k) {
        const std::size_t ahead = k - written.load();  // pieces begun past the written
        std::size_t seen = farthestAhead.load();
        while (ahead > seen && !farthestAhead.compare_exchange_weak(seen, ahead)) {
        }
        return slowEveryThird(k);
      },
      [&](std::size_t, std::string&&) { ++written; }, [] { return false; });
  EXPECT_EQ(written.load(), 60u);
  EXPECT_LT(farthestAhead.load(), kWindow);
}

TEST(OrderedRun, AStopWritesTheFinishedPiecesUpToTheFirstUnfinished) {
  std::vector<std::size_t> order;
  const std::size_t written = runOrdered(
      1000, {4}, slowEveryThird, [&](std::size_t k, std::string&&) { order.push_back(k); },
      [&] { return order.size() >= 5; });
  EXPECT_GE(written, 5u);
  EXPECT_LT(written, 1000u);
  ASSERT_EQ(order.size(), written);
  for (std::size_t k = 0; k < order.size(); ++k) EXPECT_EQ(order[k], k);
}

TEST(OrderedRun, AFailingPieceIsRethrownAfterThoseBeforeItAreWritten) {
  std::vector<std::size_t> order;
  EXPECT_THROW(runOrdered(
                   40, {3},
                   [](std::size_t k) {
                     if (k == 7) throw std::runtime_error("piece 7");
                     return slowEveryThird(k);
                   },
                   [&](std::size_t k, std::string&&) { order.push_back(k); }, [] { return false; }),
               std::runtime_error);
  ASSERT_EQ(order.size(), 7u);
  for (std::size_t k = 0; k < order.size(); ++k) EXPECT_EQ(order[k], k);
}

}  // namespace
