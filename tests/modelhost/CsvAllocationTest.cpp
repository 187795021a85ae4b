// CSV rows are formatted into the writer's block without allocating: a
// program of its own, whose global operator new counts the allocations.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>
#include <ostream>
#include <streambuf>

#include "modelhost/CsvOutput.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Takes every byte and keeps none, so that the stream allocates nothing.
class Discard : public std::streambuf {
 protected:
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

TEST(CsvAllocations, RowsOfLongNumbersAllocateNothingOverManyBlocks) {
  Discard discard;
  std::ostream out(&discard);
  modelhost::CsvWriter csv(out, "x,y,z");
  // Numbers of 17 significant digits and more, too long for a string's
  // inline buffer, and a NaN; rows enough for many of the writer's blocks.
  const long before = allocations;
  for (int i = 0; i < 20000; ++i) {
    csv.row({-0.1 - i * 1e-9, 1.0 / 3 + i, i % 7 == 0 ? std::numeric_limits<double>::quiet_NaN() : -2.0 / 3 * i});
  }
  csv.finish();
  EXPECT_EQ(allocations - before, 0);
}

}  // namespace
