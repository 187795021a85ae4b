// modelhost eval in-process: names in any case, parameters and abscissae from the command line, files
// and standard input.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/InProcessModelhost.h"
#include "tests/support/ScratchFiles.h"

namespace {

using testing_support::Outcome;
using testing_support::runModelhost;
using testing_support::lines;
using testing_support::writeFile;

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

TEST(ModelhostEval, AFileWithAByteOrderMarkANonAsciiNameOrOnStandardInput) {
  // The same abscissae three ways: behind a UTF-8 byte-order mark (as
  // spreadsheets write it), from a file whose name is not ASCII, and from
  // standard input named "-".
  const std::string expected = runModelhost({"eval", "osborne1", "--t", "0,10"}).out;
  ASSERT_EQ(lines(expected).size(), 3u);
  const std::string marked = writeFile("eval-bom.txt", "\xEF\xBB\xBFt\r\n0\r\n10\r\n");
  const std::string named = writeFile("eval-\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80.txt", "0\n10\n");
  for (const std::string& path : {marked, named}) {
    const Outcome run = runModelhost({"eval", "osborne1", "--t-file", path});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, expected) << path;
  }
  const Outcome piped = runModelhost({"eval", "osborne1", "--t-file", "-"}, "\xEF\xBB\xBFt\n0\n10\n");
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out, expected);
  // A mark anywhere else is no number, and standard input is named as such.
  const Outcome late = runModelhost({"eval", "osborne1", "--t-file", "-"}, "0\n\xEF\xBB\xBF" "10\n");
  EXPECT_EQ(late.status, 2);
  EXPECT_NE(late.err.find("standard input line 2"), std::string::npos) << late.err;
}

TEST(ModelhostEval, ParameterNamesIgnoreCaseLikeModelNames) {
  const Outcome run = runModelhost({"eval", "OSB1", "--param", "X1=2.5", "--param", "x2=0", "--param", "X3=0",
                                    "--t", "0"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "t,y\n0,2.5\n");
}

TEST(ModelhostEval, BlanksAroundAbscissaeAreIgnoredAsInDataFiles) {
  const std::string expected = runModelhost({"eval", "osborne1", "--t", "0,10"}).out;
  ASSERT_EQ(lines(expected).size(), 3u);
  const Outcome list = runModelhost({"eval", "osborne1", "--t", " 0 ,\t10 "});
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(list.out, expected);
  const std::string path = writeFile("eval-blanks.txt", " t \n  0\t\n\t10  \r\n");
  const Outcome file = runModelhost({"eval", "osborne1", "--t-file", path});
  EXPECT_EQ(file.status, 0) << file.err;
  EXPECT_EQ(file.out, expected);
}

TEST(ModelhostEval, NaNIsPrintedWithoutASign) {
  // Osborne 1 at t = 1000 with x2 = 0 and x4 = −1: 0·e^1000 is 0·∞. The
  // processor's NaN has its sign bit set, which means nothing.
  const Outcome run = runModelhost({"eval", "osb1", "--param", "x2=0", "--param", "x4=-1", "--t", "1000"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "t,y\n1000,nan\n");
}

TEST(ModelhostEval, SubnormalNumbersAreNumbers) {
  // Below the smallest normal double but above half the smallest
  // subnormal: a double holds them (the smallest subnormal is 2^-1074).
  const Outcome run = runModelhost({"eval", "osb1", "--param", "x2=0", "--param", "x3=0", "--param",
                                    "x1=4.9406564584124654e-324", "--t", "1e-310"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "t,y\n1e-310,5e-324\n");
}

}  // namespace
