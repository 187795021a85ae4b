// modelhost eval in-process: the published starting points and abscissae,
// names in any case, parameters and abscissae from the command line, files
// and standard input.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/support/InProcessModelhost.h"
#include "tests/support/ScratchFiles.h"

namespace {

using testing_support::Outcome;
using testing_support::runModelhost;
using testing_support::lines;
using testing_support::writeFile;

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


}  // namespace
