// modelhost writing into an output that fails (a full disk, a closed pipe):
// a failure with one line, not success, and the work stops.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "modelhost/Modelhost.h"
#include "tests/support/ModelPicks.h"
#include "tests/support/ScratchFiles.h"

namespace {

using testing_support::lines;


// An output that takes the first limit bytes and then fails every write,
// as a full disk or a closed pipe does; it counts what was still offered.
class FailingOutput : public std::streambuf {
 public:
  explicit FailingOutput(std::size_t limit) : limit_(limit) {}
  std::size_t offeredAfterFailure() const { return offered_; }

 protected:
  std::streamsize xsputn(const char*, std::streamsize count) override {
    if (taken_ + static_cast<std::size_t>(count) <= limit_) {
      taken_ += static_cast<std::size_t>(count);
      return count;
    }
    offered_ += static_cast<std::size_t>(count);
    return 0;
  }
  int_type overflow(int_type c) override {
    const char one = static_cast<char>(c);
    return xsputn(&one, 1) == 1 ? c : traits_type::eof();
  }

 private:
  std::size_t limit_;
  std::size_t taken_ = 0;
  std::size_t offered_ = 0;
};

struct FailingWrite {
  const char* name;
  std::vector<std::string> arguments;  // {curve}, {surface}: tests/support/ModelPicks.h
  std::size_t limit;  // bytes the output takes before failing
};

void PrintTo(const FailingWrite& c, std::ostream* os) { *os << c.name; }

class ModelhostFailingOutput : public testing::TestWithParam<FailingWrite> {};

TEST_P(ModelhostFailingOutput, IsAFailureWithOneLineNotSuccess) {
  FailingOutput buffer(GetParam().limit);
  std::ostream out(&buffer);
  std::istringstream in;
  std::ostringstream err;
  const int status = modelhost::run(testing_support::withPicks(GetParam().arguments), in, out, err);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(lines(err.str()).size(), 1u) << err.str();
  EXPECT_EQ(err.str().rfind("modelhost: cannot write the output", 0), 0u) << err.str();
  // The work stops at the first failed write rather than running on.
  EXPECT_LT(buffer.offeredAfterFailure(), 1u << 17);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ModelhostFailingOutput,
    testing::Values(FailingWrite{"EvalNothingTaken", {"eval", "{curve}"}, 0},
                    FailingWrite{"EvalCutShort", {"eval", "{curve}"}, 100},
                    FailingWrite{"GridNothingTaken", {"grid", "{surface}"}, 0},
                    FailingWrite{"LargeGridMidway", {"grid", "{surface}", "--nx", "2000", "--ny", "2000"}, 1 << 20},
                    FailingWrite{"Models", {"models", "--json"}, 0},
                    FailingWrite{"Help", {"grid", "--help"}, 10}),
    [](const testing::TestParamInfo<FailingWrite>& info) { return std::string(info.param.name); });


}  // namespace
