// modelhost run in-process: its output on good input, and the one-line
// message and exit status 2 on each kind of bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "host/ModuleLoader.h"
#include "tests/InProcessModelhost.h"
#include "tests/ModuleUnderTest.h"

namespace {

using testing_support::Outcome;
using testing_support::runModelhost;

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) result.push_back(line);
  return result;
}

std::string writeFile(const std::string& name, const std::string& content) {
  const std::string path = testing_support::scratchFilePath(name);
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

TEST(ModelhostEval, DefaultsToThePublishedStartingPointAndAbscissae) {
  const Outcome run = runModelhost({"eval", "osborne1"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const auto rows = lines(run.out);
  ASSERT_EQ(rows.size(), 34u);
  EXPECT_EQ(rows[0], "t,y");
  EXPECT_EQ(rows[1], "0,1");  // (0.5 + 1.5) - 1
  EXPECT_EQ(rows[33].substr(0, 4), "320,");
  // y(320) = 0.5 + 1.5 e^-3.2 - e^-6.4 = 0.559...
  EXPECT_NEAR(std::stod(rows[33].substr(4)), 0.5 + 1.5 * std::exp(-3.2) - std::exp(-6.4), 1e-15);
}

TEST(ModelhostEval, EachCurveAtItsPublishedStart) {
  // Osborne 2 at t = k/10, k = 0..64; its value at t = 0 is
  // 1.3 + 0.65 e^-12 + 0.65 e^-101.25 + 0.7 e^-211.75. Bard at t = 1..15,
  // y(1) = 1 + 1/16 and y(15) = 1 + 15/(1 + 1) = 8.5.
  const Outcome osborne2 = runModelhost({"eval", "osborne2"});
  ASSERT_EQ(osborne2.status, 0) << osborne2.err;
  const auto rows2 = lines(osborne2.out);
  ASSERT_EQ(rows2.size(), 66u);
  EXPECT_EQ(rows2[1].substr(0, 2), "0,");
  EXPECT_NEAR(std::stod(rows2[1].substr(2)), 1.3 + 0.65 * std::exp(-12.0), 1e-15);
  EXPECT_EQ(rows2[4].substr(0, 4), "0.3,");  // 3/10.0, not 3*0.1 = 0.30000000000000004
  EXPECT_EQ(rows2[65].substr(0, 4), "6.4,");

  const Outcome bard = runModelhost({"eval", "BARD"});
  ASSERT_EQ(bard.status, 0) << bard.err;
  const auto rows3 = lines(bard.out);
  ASSERT_EQ(rows3.size(), 16u);
  EXPECT_EQ(rows3[1], "1,1.0625");
  EXPECT_EQ(rows3[8], "8,1.5");
  EXPECT_EQ(rows3[15], "15,8.5");
}

TEST(ModelhostEval, ModelNamesAreCaseInsensitivePrefixOrAlias) {
  const std::string expected = runModelhost({"eval", "osborne1"}).out;
  for (const char* name : {"Osb1", "OSB1", "Osborne1", "OSBORNE1"}) {
    EXPECT_EQ(runModelhost({"eval", name}).out, expected) << name;
  }
}

TEST(ModelhostEval, ParametersAndAbscissaeFromTheCommandLine) {
  // x2 = x3 = 0 leaves the constant x1 at every t.
  const Outcome run = runModelhost(
      {"eval", "osb1", "--param", "x1=2.5", "--param", "x2=0", "--param=x3=0", "--t", "0,1e9,-3"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "t,y\n0,2.5\n1e+09,2.5\n-3,2.5\n");
}

TEST(ModelhostEval, AbscissaeFromAFileWithCommentsAndCrLf) {
  const std::string path = writeFile("eval-abscissae.txt", "# t values\r\nt\r\n0\r\n\r\n10\r\n");
  const Outcome run = runModelhost({"eval", "osborne1", "--t-file", path});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto rows = lines(run.out);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1], "0,1");
  EXPECT_EQ(rows[2].substr(0, 3), "10,");
}

TEST(ModelhostGrid, DefaultParaboloidIsTheUnitBowlOnTwentyOneByTwentyOne) {
  const Outcome run = runModelhost({"grid", "paraboloid"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto rows = lines(run.out);
  ASSERT_EQ(rows.size(), 1u + 21 * 21);
  EXPECT_EQ(rows[0], "x,y,z");
  EXPECT_EQ(rows[1], "-1,-1,2");     // z = x² + y²
  EXPECT_EQ(rows[2], "-0.9,-1,1.81");  // x varies fastest
  EXPECT_EQ(rows[22], "-1,-0.9,1.81");
  EXPECT_EQ(rows[1 + 10 * 21 + 10], "0,0,0");
  EXPECT_EQ(rows[441], "1,1,2");
}

TEST(ModelhostGrid, CoefficientsCountsAndRanges) {
  // z = 3 at every point of a 3 x 2 grid on x in [0, 1], y in [-2, 2].
  const Outcome run = runModelhost({"grid", "Paraboloid", "--param", "c1=0", "--param", "c2=0",
                                    "--param", "c6=3", "--nx", "3", "--ny", "2", "--x", "0:1",
                                    "--y", "-2:2"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "x,y,z\n0,-2,3\n0.5,-2,3\n1,-2,3\n0,2,3\n0.5,2,3\n1,2,3\n");
}

TEST(ModelhostGrid, Test3D2DefaultsAndASinglePoint) {
  const Outcome all = runModelhost({"grid", "test3d2"});
  ASSERT_EQ(all.status, 0) << all.err;
  EXPECT_EQ(lines(all.out).size(), 442u);
  // At (0, 0) with c = (1, 1, 0.5, 1, 0.1, 1): A = -0.25, B = 0,
  // z = 1 / (0.0625 + 0.1).
  const Outcome one = runModelhost({"grid", "TEST3D2", "--nx", "1", "--ny", "1", "--x", "0:5", "--y", "0:5"});
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(one.out, "x,y,z\n0,0,6.153846153846153\n");
  EXPECT_EQ(1 / (0.0625 + 0.1), 6.153846153846153);
}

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
  // Short enough to read, whatever the input held.
  EXPECT_LT(run.err.size(), 400u);
}

const std::string kMissingFile = host::programDirectory() + "no-such-abscissae.txt";
const std::string kBadFile = writeFile("bad-abscissae.txt", "0\n10\nten\n");
const std::string kEmptyFile = writeFile("empty-abscissae.txt", "# nothing\n\n");

INSTANTIATE_TEST_SUITE_P(
    Cases, ModelhostBadInput,
    testing::Values(
        BadInput{"UnknownModel", {"eval", "osborne9"}, "osborne9"},
        BadInput{"UnknownParameter", {"eval", "osb1", "--param", "x6=1"}, "x6"},
        BadInput{"ParameterOfAnotherCurve", {"eval", "bard", "--param", "x4=1"}, "x4"},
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
                 {"grid", "paraboloid", "--plot", "/nonexistent-directory/grid.svg"}, "no directory"},
        BadInput{"PlotPathIsADirectory", {"grid", "paraboloid", "--plot", "/tmp.svg/"}, "--plot"},
        BadInput{"GridOfTwoToThe31Points", {"grid", "paraboloid", "--nx", "65536", "--ny", "32768"},
                 "points"}
#if !defined(_WIN32)
        ,
        BadInput{"EndlessDevice", {"eval", "osb1", "--t-file", "/dev/zero"}, "not a regular file"}
#endif
        ),
    [](const testing::TestParamInfo<BadInput>& info) { return info.param.name; });

}  // namespace
