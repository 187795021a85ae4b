// modelhost given bad input of every kind: one line on stderr naming what
// is wrong, exit status 2, no output.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "host/ModuleLoader.h"
#include "modelhost/Plot.h"
#include "tests/support/InProcessModelhost.h"
#include "tests/support/ScratchFiles.h"

namespace {

using testing_support::Outcome;
using testing_support::runModelhost;
using testing_support::lines;
using testing_support::writeFile;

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
  if (token == "@loop@") {
    // Two symbolic links naming each other.
    const std::string first = testing_support::scratchFilePath("loop-a"), second = testing_support::scratchFilePath("loop-b");
    std::error_code ignored;
    std::filesystem::create_symlink(second, first, ignored);
    std::filesystem::create_symlink(first, second, ignored);
    return written[token] = first;
  }
  if (token == "@plotdir@") return written[token] = testing_support::scratchFilePath("heat.svg");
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
  const Outcome run = runModelhost(resolve(GetParam().arguments));
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  ASSERT_EQ(lines(run.err).size(), 1u) << run.err.substr(0, 500);
  EXPECT_EQ(run.err.rfind("modelhost: ", 0), 0u) << run.err.substr(0, 500);
  EXPECT_NE(run.err.find(GetParam().mentions), std::string::npos) << run.err.substr(0, 500);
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
        BadInput{"UnknownModel", {"eval", "osborne9"}, "osborne9"},
        BadInput{"UnknownParameter", {"eval", "osb1", "--param", "x6=1"}, "x6"},
        BadInput{"ParameterOfAnotherCurve", {"eval", "osb1", "--param", "x7=1"}, "x7"},
        BadInput{"NotAnAssignment", {"eval", "osb1", "--param", "x1"}, "x1"},
        BadInput{"RepeatedParameter", {"eval", "osb1", "--param", "x1=1", "--param", "x1=2"}, "x1"},
        BadInput{"ParameterNotANumber", {"eval", "osb1", "--param", "x1=abc"}, "abc"},
        BadInput{"ParameterInfinite", {"eval", "osb1", "--param", "x1=inf"}, "inf"},
        BadInput{"ParameterNaN", {"eval", "osb1", "--param", "x2=nan"}, "nan"},
        BadInput{"ParameterOverflows", {"eval", "osb1", "--param", "x3=1e999"}, "1e999"},
        BadInput{"ParameterTrailingText", {"eval", "osb1", "--param", "x3=1.5x"}, "1.5x"},
        BadInput{"EmptyAbscissa", {"eval", "osb1", "--t", "1,,2"}, "--t"},
        BadInput{"AbscissaInfinite", {"eval", "osb1", "--t", "1,-inf"}, "-inf"},
        BadInput{"MissingFile", {"eval", "osb1", "--t-file", kMissingFile}, kMissingFile},
        BadInput{"DirectoryForFile", {"eval", "osb1", "--t-file", host::programDirectory()},
                 "directory"},
        BadInput{"BadLineInFile", {"eval", "osb1", "--t-file", kBadFile}, "line 3"},
        BadInput{"FileWithoutAbscissae", {"eval", "osb1", "--t-file", kEmptyFile}, kEmptyFile},
        BadInput{"ListAndFileTogether", {"eval", "osb1", "--t", "1", "--t-file", kBadFile}, "--t"},
        BadInput{"MissingModule", {"eval", "osb1", "--module", kMissingFile}, kMissingFile},
        BadInput{"NoModel", {"eval"}, "MODEL"},
        BadInput{"NoSubcommand", {}, "subcommand"},
        BadInput{"UnknownOption", {"eval", "osb1", "--bogus"}, "--bogus"},
        BadInput{"SurfaceForEval", {"eval", "paraboloid"}, "grid"},
        BadInput{"CurveForGrid", {"grid", "osborne1"}, "eval"},
        BadInput{"GridCountZero", {"grid", "paraboloid", "--nx", "0"}, "--nx"},
        BadInput{"GridCountNegative", {"grid", "paraboloid", "--ny=-3"}, "--ny"},
        BadInput{"GridCountNotWhole", {"grid", "paraboloid", "--nx", "2.5"}, "2.5"},
        BadInput{"GridTooLarge", {"grid", "paraboloid", "--nx", "10000", "--ny", "10000"}, "points"},
        BadInput{"GridCountHuge", {"grid", "paraboloid", "--nx", "99999999999"}, "99999999999"},
        BadInput{"RangeWithoutColon", {"grid", "paraboloid", "--x", "1"}, "--x"},
        BadInput{"RangeNotNumbers", {"grid", "paraboloid", "--y", "a:b"}, "a:b"},
        BadInput{"RangeInfinite", {"grid", "paraboloid", "--x", "0:inf"}, "0:inf"},
        BadInput{"RangeThreeFields", {"grid", "paraboloid", "--x", "0:1:2"}, "0:1:2"},
        BadInput{"UnknownCoefficient", {"grid", "test3d2", "--param", "c7=1"}, "c7"},
        BadInput{"CurveParameterForSurface", {"grid", "test3d2", "--param", "x1=1"}, "x1"},
        BadInput{"ParameterWithoutValue", {"eval", "osb1", "--param", "x1="}, "x1"},
        BadInput{"ParameterHexFloat", {"eval", "osb1", "--param", "x1=0x1p3"}, "0x1p3"},
        BadInput{"ParameterSpaces", {"eval", "osb1", "--param", "x1= 1"}, "x1"},
        BadInput{"EmptyFile", {"eval", "osb1", "--t-file", "@empty@"}, "no abscissae"},
        BadInput{"HeaderOnlyFile", {"eval", "osb1", "--t-file", "@header@"}, "no abscissae"},
        BadInput{"BinaryFile", {"eval", "osb1", "--t-file", "@binary@"}, "not a text file"},
        BadInput{"TenMegabyteLine", {"eval", "osb1", "--t-file", "@bigline@"}, "line 2"},
        BadInput{"PlotInMissingDirectory",
                 {"grid", "paraboloid", "--plot", "/nonexistent-directory/grid.svg"}, kPlotNoDirectory},
        BadInput{"PlotPathIsADirectory", {"grid", "paraboloid", "--plot", "/tmp.svg/"}, "--plot"},
        BadInput{"GridOfTwoToThe31Points", {"grid", "paraboloid", "--nx", "65536", "--ny", "32768"},
                 "points"},
        BadInput{"MissingFileSaysWhy", {"eval", "osb1", "--t-file", kMissingFile}, "no such file or directory"},
        BadInput{"FileNameTooLong", {"eval", "osb1", "--t-file", std::string(5000, 'n')}, "'nnnnn"},
        BadInput{"EmptyModuleName", {"eval", "osb1", "--module", ""}, "--module"},
        BadInput{"EmptyAbscissaList", {"eval", "osb1", "--t", ""}, "--t"},
        BadInput{"EmptyAbscissaFileName", {"eval", "osb1", "--t-file="}, "--t-file"},
        BadInput{"EmptyParameter", {"eval", "osb1", "--param", ""}, "--param"},
        BadInput{"EmptyPlotName", {"grid", "paraboloid", "--plot", ""}, "--plot"},
        BadInput{"EmptyCount", {"grid", "paraboloid", "--nx", ""}, "--nx"},
        BadInput{"RepeatedParameterInOtherCase", {"eval", "osb1", "--param", "x1=1", "--param", "X1=2"},
                 "more than once"},
        BadInput{"RangeReversedBeyondDoubles", {"grid", "paraboloid", "--x", "1e308:-1e308"}, "1e308:-1e308"},
        BadInput{"RangeSpanBeyondDoubles", {"grid", "paraboloid", "--y", "-1e308:1e308", "--ny", "3"},
                 "-1e308:1e308"},
        BadInput{"HeatMapOfOneRow", {"grid", "paraboloid", "--ny", "1", "--plot", "@plotdir@"}, "heat map"},
        BadInput{"HeatMapOfOneColumn", {"grid", "paraboloid", "--nx", "1", "--plot", "@plotdir@"}, "heat map"},
        BadInput{"EscapesInModelName", {"eval", "\x1b]0;owned\x07osb\x9b"}, "'?]0;owned?osb?'"},
        BadInput{"C1ControlInValue", {"eval", "osb1", "--param", "x1=1\xC2\x9B" "31m"}, "'1?31m'"},
        BadInput{"EscapeInUnknownOption", {"eval", "osb1", "--bo\x1bgus"}, "--bo?gus"},
        BadInput{"EscapeInFileName", {"eval", "osb1", "--t-file", "/nonexistent/\x1b[2J"}, "/nonexistent/?[2J"}
#if !defined(_WIN32)
        ,
        BadInput{"EndlessDevice", {"eval", "osb1", "--t-file", "/dev/zero"}, "not a regular file"},
        BadInput{"SymbolicLinkLoop", {"eval", "osb1", "--t-file", "@loop@"}, "too many levels of symbolic links"},
        BadInput{"PlotInUnwritableDirectory", {"grid", "paraboloid", "--plot", "/sys/grid.svg"}, "cannot write in"}
#else
        ,
        BadInput{"PlotInThisBuild", {"grid", "paraboloid", "--plot", "@plotdir@"}, "does not draw plots"}
#endif
        ),
    [](const testing::TestParamInfo<BadInput>& info) { return info.param.name; });


}  // namespace
