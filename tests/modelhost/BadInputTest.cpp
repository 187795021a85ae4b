// modelhost given bad input of every kind: one line on stderr naming what
// is wrong, exit status 2, no output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#if defined(_WIN32)
#  include <windows.h>
#else
#  include <sys/resource.h>
#  include <sys/stat.h>
#  include <unistd.h>
#endif

#include "host/ModuleLoader.h"
#include "modelhost/Modelhost.h"
#include "modelhost/Plot.h"
#include "tests/support/InProcessModelhost.h"
#include "tests/support/ModelPicks.h"
#include "tests/support/ScratchFiles.h"

namespace {

using testing_support::Outcome;
using testing_support::runModelhost;
using testing_support::lines;
using testing_support::withPicks;
using testing_support::writeFile;

// The models are the picks of tests/support/ModelPicks.h: "{curve}" in a
// row's arguments, or in what its message must name, is any curve,
// "{surface}" any surface, and so on.
struct BadInput {
  const char* name;
  std::vector<std::string> arguments;
  std::string mentions;  // what the message must name
};

void PrintTo(const BadInput& input, std::ostream* os) { *os << input.name; }

class ModelhostBadInput : public testing::TestWithParam<BadInput> {};

// Files that only some cases need, written when first asked for: "@name@"
// in a case's arguments stands for the file's path.
std::string hostileFile(const std::string& token) {
  static std::map<std::string, std::string> written;
  if (auto found = written.find(token); found != written.end()) return found->second;
  std::string content;
  if (token == "@empty@") content = "";
  if (token == "@header@") content = "t\n";
  if (token == "@binary@") content = std::string("0\n\x7f" "ELF\0\x01\x02\n", 10);
  if (token == "@bigline@") content = "0\n" + std::string(10 << 20, '7') + "\n";
  if (token == "@twosigns@") content = "1\n+-5\n";
  if (token == "@loop@") {
    // Two symbolic links naming each other.
    const std::string first = testing_support::scratchFilePath("loop-a"), second = testing_support::scratchFilePath("loop-b");
    std::error_code ignored;
    std::filesystem::create_symlink(second, first, ignored);
    std::filesystem::create_symlink(first, second, ignored);
    return written[token] = first;
  }
  if (token == "@plotdir@") return written[token] = testing_support::scratchFilePath("heat.svg");
#if !defined(_WIN32)
  if (token == "@fifo@") {
    // What a shell's <(command) gives: a pipe, not a file.
    const std::string path = testing_support::scratchFilePath("abscissae-fifo");
    mkfifo(path.c_str(), 0600);
    return written[token] = path;
  }
#endif
  return written[token] = writeFile(token.substr(1, token.size() - 2) + ".txt", content);
}

std::vector<std::string> resolve(std::vector<std::string> arguments) {
  for (std::string& argument : arguments) {
    if (argument.size() > 2 && argument.front() == '@' && argument.back() == '@') {
      argument = hostileFile(argument);
    }
  }
  return arguments;
}

TEST_P(ModelhostBadInput, OneLineOnStderrAndStatusTwo) {
  const Outcome run = runModelhost(resolve(withPicks(GetParam().arguments)));
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  ASSERT_EQ(lines(run.err).size(), 1u) << run.err.substr(0, 500);
  EXPECT_EQ(run.err.rfind("modelhost: ", 0), 0u) << run.err.substr(0, 500);
  EXPECT_NE(run.err.find(withPicks(GetParam().mentions)), std::string::npos) << run.err.substr(0, 500);
  // Short enough to read, whatever the input held, and nothing in it a
  // terminal would act on.
  EXPECT_LT(run.err.size(), 400u);
  for (std::size_t k = 0; k + 1 < run.err.size(); ++k) {
    const auto c = static_cast<unsigned char>(run.err[k]);
    EXPECT_FALSE(c < 0x20 || c == 0x7f) << "control character at " << k << ": " << run.err;
  }
}

const std::string kMissingFile = host::programDirectory() + "no-such-abscissae.txt";
const std::string kBadFile = writeFile("bad-abscissae.txt", "0\n10\nten\n");
const std::string kEmptyFile = writeFile("empty-abscissae.txt", "# nothing\n\n");
// A build without plots refuses --plot before looking at the path.
const std::string kPlotNoDirectory = modelhost::plotsAvailable() ? "no directory" : "does not draw plots";

INSTANTIATE_TEST_SUITE_P(
    Cases, ModelhostBadInput,
    testing::Values(
        BadInput{"UnknownModel", {"eval", "{unknown model}"}, "{unknown model}"},
        BadInput{"UnknownParameter", {"eval", "{curve}", "--param", "{unknown parameter}=1"},
                 "{unknown parameter}"},
        BadInput{"ParameterOfAnotherCurve", {"eval", "{curve}", "--param", "{another curve's parameter}=1"},
                 "{another curve's parameter}"},
        BadInput{"NotAnAssignment", {"eval", "{curve}", "--param", "x1"}, "x1"},
        BadInput{"RepeatedParameter", {"eval", "{curve}", "--param", "x1=1", "--param", "x1=2"}, "x1"},
        BadInput{"ParameterNotANumber", {"eval", "{curve}", "--param", "x1=abc"}, "abc"},
        BadInput{"ParameterInfinite", {"eval", "{curve}", "--param", "x1=inf"}, "inf"},
        BadInput{"ParameterNaN", {"eval", "{curve}", "--param", "x2=nan"}, "nan"},
        BadInput{"ParameterOverflows", {"eval", "{curve}", "--param", "x3=1e999"}, "1e999"},
        BadInput{"ParameterTrailingText", {"eval", "{curve}", "--param", "x3=1.5x"}, "1.5x"},
        BadInput{"EmptyAbscissa", {"eval", "{curve}", "--t", "1,,2"}, "--t"},
        BadInput{"AbscissaInfinite", {"eval", "{curve}", "--t", "1,-inf"}, "-inf"},
        BadInput{"MissingFile", {"eval", "{curve}", "--t-file", kMissingFile}, kMissingFile},
        BadInput{"DirectoryForFile", {"eval", "{curve}", "--t-file", host::programDirectory()},
                 "directory"},
        BadInput{"BadLineInFile", {"eval", "{curve}", "--t-file", kBadFile}, "line 3"},
        BadInput{"FileWithoutAbscissae", {"eval", "{curve}", "--t-file", kEmptyFile}, kEmptyFile},
        BadInput{"ListAndFileTogether", {"eval", "{curve}", "--t", "1", "--t-file", kBadFile}, "--t"},
        BadInput{"MissingModule", {"eval", "{curve}", "--module", kMissingFile}, kMissingFile},
        BadInput{"NoModel", {"eval"}, "MODEL"},
        BadInput{"NoSubcommand", {}, "subcommand"},
        BadInput{"UnknownOption", {"eval", "{curve}", "--bogus"}, "--bogus"},
        BadInput{"SurfaceForEval", {"eval", "{surface}"}, "grid"},
        BadInput{"CurveForGrid", {"grid", "{curve}"}, "eval"},
        BadInput{"GridCountZero", {"grid", "{surface}", "--nx", "0"}, "--nx"},
        BadInput{"GridCountNegative", {"grid", "{surface}", "--ny=-3"}, "--ny"},
        BadInput{"GridCountNotWhole", {"grid", "{surface}", "--nx", "2.5"}, "2.5"},
        BadInput{"GridTooLarge", {"grid", "{surface}", "--nx", "10000", "--ny", "10000"}, "points"},
        BadInput{"GridCountHuge", {"grid", "{surface}", "--nx", "99999999999"}, "99999999999"},
        BadInput{"RangeWithoutColon", {"grid", "{surface}", "--x", "1"}, "--x"},
        BadInput{"RangeNotNumbers", {"grid", "{surface}", "--y", "a:b"}, "a:b"},
        BadInput{"RangeInfinite", {"grid", "{surface}", "--x", "0:inf"}, "0:inf"},
        BadInput{"RangeThreeFields", {"grid", "{surface}", "--x", "0:1:2"}, "0:1:2"},
        BadInput{"UnknownCoefficient", {"grid", "{surface}", "--param", "{unknown coefficient}=1"},
                 "{unknown coefficient}"},
        BadInput{"CurveParameterForSurface", {"grid", "{surface}", "--param", "x1=1"}, "x1"},
        BadInput{"ParameterWithoutValue", {"eval", "{curve}", "--param", "x1="}, "x1"},
        BadInput{"ParameterHexFloat", {"eval", "{curve}", "--param", "x1=0x1p3"}, "0x1p3"},
        BadInput{"ParameterSpaceInside", {"eval", "{curve}", "--param", "x1=1 5"}, "'1 5'"},
        BadInput{"EmptyFile", {"eval", "{curve}", "--t-file", "@empty@"}, "no abscissae"},
        BadInput{"HeaderOnlyFile", {"eval", "{curve}", "--t-file", "@header@"}, "no abscissae"},
        BadInput{"BinaryFile", {"eval", "{curve}", "--t-file", "@binary@"}, "not a text file"},
        BadInput{"TenMegabyteLine", {"eval", "{curve}", "--t-file", "@bigline@"}, "line 2"},
        BadInput{"PlotInMissingDirectory",
                 {"grid", "{surface}", "--plot", "/nonexistent-directory/grid.svg"}, kPlotNoDirectory},
        BadInput{"PlotPathIsADirectory", {"grid", "{surface}", "--plot", "/tmp.svg/"}, "--plot"},
        BadInput{"GridOfTwoToThe31Points", {"grid", "{surface}", "--nx", "65536", "--ny", "32768"},
                 "points"},
        BadInput{"MissingFileSaysWhy", {"eval", "{curve}", "--t-file", kMissingFile}, "no such file or directory"},
        BadInput{"FileNameTooLong", {"eval", "{curve}", "--t-file", std::string(5000, 'n')}, "'nnnnn"},
        BadInput{"EmptyModuleName", {"eval", "{curve}", "--module", ""}, "--module"},
        BadInput{"EmptyAbscissaList", {"eval", "{curve}", "--t", ""}, "--t"},
        BadInput{"EmptyAbscissaFileName", {"eval", "{curve}", "--t-file="}, "--t-file"},
        BadInput{"EmptyParameter", {"eval", "{curve}", "--param", ""}, "--param"},
        BadInput{"EmptyPlotName", {"grid", "{surface}", "--plot", ""}, "--plot"},
        BadInput{"EmptyCount", {"grid", "{surface}", "--nx", ""}, "--nx"},
        BadInput{"RepeatedParameterInOtherCase", {"eval", "{curve}", "--param", "x1=1", "--param", "X1=2"},
                 "more than once"},
        BadInput{"RangeReversedBeyondDoubles", {"grid", "{surface}", "--x", "1e308:-1e308"}, "1e308:-1e308"},
        BadInput{"RangeSpanBeyondDoubles", {"grid", "{surface}", "--y", "-1e308:1e308", "--ny", "3"},
                 "-1e308:1e308"},
        BadInput{"HeatMapOfOneRow", {"grid", "{surface}", "--ny", "1", "--plot", "@plotdir@"}, "heat map"},
        BadInput{"HeatMapOfOneColumn", {"grid", "{surface}", "--nx", "1", "--plot", "@plotdir@"}, "heat map"},
        BadInput{"EscapesInModelName", {"eval", "\x1b]0;owned\x07osb\x9b"}, "'\\x1b]0;owned\\x07osb\\x9b'"},
        BadInput{"C1ControlInValue", {"eval", "{curve}", "--param", "x1=1\xC2\x9B" "31m"}, "'1\\u009b31m'"},
        BadInput{"EscapeInUnknownOption", {"eval", "{curve}", "--bo\x1bgus"}, "--bo\\x1bgus"},
        BadInput{"EscapeInFileName", {"eval", "{curve}", "--t-file", "/nonexistent/\x1b[2J"}, "/nonexistent/\\x1b[2J"},
        BadInput{"UnknownSubcommand", {"foo"}, "unknown subcommand 'foo'"},
        BadInput{"MistypedSubcommand", {"ev", "{curve}"}, "'ev' (subcommands: eval, grid, "},
        BadInput{"UnexpectedArgumentsInTheOrderGiven", {"eval", "{curve}", "a", "b", "c"}, "a b c"},
        BadInput{"PlotWithoutAFileName", {"grid", "{surface}", "--plot"}, "--plot"},
        BadInput{"BudgetInHex", {"fit", "{curve}", "--budget", "0x10"}, "--budget: '0x10' is not a whole number"},
        BadInput{"BudgetNotWhole", {"fit", "{curve}", "--budget", "2.5"}, "'2.5' is not a whole number from 1 to"},
        BadInput{"BudgetNotANumber", {"fit", "{curve}", "--budget", "abc"}, "'abc' is not a whole number"},
        BadInput{"BudgetTwoSigns", {"fit", "{curve}", "--budget", "+-5"}, "'+-5'"},
        BadInput{"CountTwoSigns", {"grid", "{surface}", "--nx", "+-5"}, "'+-5'"},
        BadInput{"AbscissaTwoSigns", {"eval", "{curve}", "--t", "+-5"}, "'+-5'"},
        BadInput{"ParameterTwoSigns", {"eval", "{curve}", "--param", "x1=+-5"}, "'+-5'"},
        BadInput{"RangeTwoSigns", {"grid", "{surface}", "--x", "+-1:1"}, "'+-1:1'"},
        BadInput{"FileValueTwoSigns", {"eval", "{curve}", "--t-file", "@twosigns@"}, "line 2: '+-5'"},
        BadInput{"AbscissaUnderflows", {"eval", "{curve}", "--t", "1e-400"}, "'1e-400' underflows"},
        BadInput{"ParameterUnderflows", {"eval", "{curve}", "--param", "x2=-2e-324"}, "'-2e-324' underflows"},
        BadInput{"AbscissaOverflows", {"eval", "{curve}", "--t", "-1e400"}, "'-1e400' overflows"},
        BadInput{"RangeStepSubnormal", {"grid", "{surface}", "--nx", "4", "--x", "0:1e-323"}, "'0:1e-323' is too narrow"},
        BadInput{"RangeStepUnderflowsToZero", {"grid", "{surface}", "--ny", "100000", "--nx", "1", "--y", "0:1e-320"},
                 "'0:1e-320' is too narrow"}
#if !defined(_WIN32)
        ,
        BadInput{"EndlessDevice", {"eval", "{curve}", "--t-file", "/dev/zero"}, "not a regular file"},
        BadInput{"SymbolicLinkLoop", {"eval", "{curve}", "--t-file", "@loop@"}, "too many levels of symbolic links"},
        BadInput{"PlotInUnwritableDirectory", {"grid", "{surface}", "--plot", "/sys/grid.svg"}, "cannot write in"},
        BadInput{"PipeForFile", {"eval", "{curve}", "--t-file", "@fifo@"}, "is not a regular file; to read a pipe, give '-'"},
        // Opens as a regular file, then every read fails (EIO).
        BadInput{"ReadFailsAfterOpening", {"eval", "{curve}", "--t-file", "/proc/self/mem"}, "input/output error"},
        BadInput{"DataReadFailsAfterOpening", {"fit", "{curve}", "--data", "/proc/self/mem"}, "input/output error"}
#else
        ,
        BadInput{"PlotInThisBuild", {"grid", "{surface}", "--plot", "@plotdir@"}, "does not draw plots"}
#endif
        ),
    [](const testing::TestParamInfo<BadInput>& info) { return info.param.name; });


// Standard input of the same line over and over, up to a number of bytes,
// made as it is read: a large input without a large file.
class RepeatedLines : public std::streambuf {
 public:
  RepeatedLines(const std::string& header, const std::string& line, std::size_t bytes)
      : header_(header), bytes_(bytes) {
    while (block_.size() < (1u << 16)) block_ += line;
  }

 protected:
  int_type underflow() override {
    if (sent_ >= bytes_) return traits_type::eof();
    current_ = sent_ == 0 ? header_ + block_ : block_;
    current_.resize(std::min(current_.size(), bytes_ - sent_));
    sent_ += current_.size();
    setg(current_.data(), current_.data(), current_.data() + current_.size());
    return traits_type::to_int_type(current_.front());
  }

 private:
  std::string header_, block_, current_;
  std::size_t bytes_;
  std::size_t sent_ = 0;
};

// Leaves the process about `bytes` of memory beyond what it holds, until
// destroyed: a limit on the address space on Linux; on Windows, the rest
// of the 32-bit address space reserved.
class LittleMemoryLeft {
 public:
  explicit LittleMemoryLeft(std::size_t bytes) {
#if defined(_WIN32)
    for (std::size_t size = std::size_t{1} << 30; size >= (std::size_t{1} << 16); size /= 2) {
      while (void* block = VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS)) reserved_.push_back({block, size});
    }
    // Give back bytes in one piece: the front of the smallest reserved
    // block that holds them, the rest of it reserved again.
    std::sort(reserved_.begin(), reserved_.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    const auto block = std::find_if(reserved_.begin(), reserved_.end(), [&](const auto& r) { return r.second >= bytes; });
    if (block != reserved_.end()) {
      char* start = static_cast<char*>(block->first);
      const std::size_t size = block->second;
      VirtualFree(start, 0, MEM_RELEASE);
      reserved_.erase(block);
      if (size > bytes) {
        if (void* rest = VirtualAlloc(start + bytes, size - bytes, MEM_RESERVE, PAGE_NOACCESS)) {
          reserved_.push_back({rest, size - bytes});
        }
      }
    }
#else
    getrlimit(RLIMIT_AS, &saved_);
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    rlimit limit = saved_;
    limit.rlim_cur = static_cast<rlim_t>(pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) + bytes);
    setrlimit(RLIMIT_AS, &limit);
#endif
  }
  ~LittleMemoryLeft() {
#if defined(_WIN32)
    for (const auto& [block, size] : reserved_) VirtualFree(block, 0, MEM_RELEASE);
#else
    setrlimit(RLIMIT_AS, &saved_);
#endif
  }
  LittleMemoryLeft(const LittleMemoryLeft&) = delete;
  LittleMemoryLeft& operator=(const LittleMemoryLeft&) = delete;

 private:
#if defined(_WIN32)
  std::vector<std::pair<void*, std::size_t>> reserved_;
#else
  rlimit saved_{};
#endif
};

TEST(ModelhostInput, RunningOutOfMemoryWhileReadingIsOneLineAndStatusOne) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers' shadow memory needs more address space than the limit leaves";
#endif
  // 200 MB of short lines, within the 256 MB a file may have, are 100
  // million points: far more than 64 MB can hold at 8 bytes each.
  struct Case {
    std::vector<std::string> arguments;
    std::string header, line;
  };
  const std::string curve = testing_support::aCurve().alias;
  for (const Case& c : {Case{{"eval", curve, "--t-file", "-"}, "", "0\n"},
                        Case{{"fit", curve, "--data", "-"}, "t,y\n", "1,2\n"}}) {
    RepeatedLines source(c.header, c.line, std::size_t{200} << 20);
    std::istream in(&source);
    std::ostringstream out, err;
    int status = 0;
    {
      const LittleMemoryLeft little(std::size_t{64} << 20);
      status = modelhost::run(c.arguments, in, out, err);
    }
    EXPECT_EQ(status, 1) << c.arguments[0];
    EXPECT_EQ(out.str(), "");
    const std::string message = err.str();
    EXPECT_EQ(lines(message).size(), 1u) << message;
    EXPECT_EQ(message.rfind("modelhost: out of memory reading standard input (", 0), 0u) << message;
    EXPECT_NE(message.find(" lines)\n"), std::string::npos) << message;
  }
}

TEST(ModelhostInput, ReadingHoldsThePointsNotTheLines) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers' shadow memory needs more address space than the limit leaves";
#endif
  // Four million abscissae (8 MB of text) are 32 MB as doubles; read in
  // 100 MB they leave room for little more than two copies of them, not
  // for a string, or a copy, per line. The module named cannot be loaded,
  // which is found out only once the reading is done.
  RepeatedLines source("", "0\n", std::size_t{8} << 20);
  std::istream in(&source);
  std::ostringstream out, err;
  int status = 0;
  {
    const LittleMemoryLeft little(std::size_t{100} << 20);
    status = modelhost::run({"eval", testing_support::aCurve().alias, "--t-file", "-", "--module", kMissingFile}, in,
                            out, err);
  }
  EXPECT_EQ(status, 2);
  EXPECT_EQ(err.str().rfind("modelhost: cannot load module", 0), 0u) << err.str();
}

}  // namespace
