// modelhost run in-process: its output on good input, and the one-line
// message and exit status 2 on each kind of bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "host/ModelCatalog.h"
#include "host/ModuleLoader.h"
#include "host/SurfaceCall.h"
#include "tests/InProcessModelhost.h"
#include "tests/ModuleUnderTest.h"
#include "tools/NumberFormat.h"
#include "tools/Plot.h"

namespace {

using testing_support::Outcome;
using testing_support::runModelhost;

// A final newline adds no empty line, so output of a header and n rows gives n + 1 entries, and
// empty text gives none. Only '\n' ends a line; a '\r' would stay in the entry.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) result.push_back(line);
  return result;
}

// name may hold any UTF-8; the file is created under that name on every
// platform (the standard library's own conversion to a wide name on
// Windows, independent of the tool's).
std::string writeFile(const std::string& name, const std::string& content) {
  const std::string path = testing_support::scratchFilePath(name);
  const std::u8string utf8(reinterpret_cast<const char8_t*>(path.data()), path.size());
  // Binary mode keeps the bytes as given, so "\r\n" and "\n" in the test data reach the tool
  // unchanged on each platform. The temporary stream closes the file before the path is returned.
  std::ofstream(std::filesystem::path(utf8), std::ios::binary) << content;
  return path;
}

TEST(ModelhostEval, DefaultsToThePublishedStartingPointAndAbscissae) {
  const Outcome run = runModelhost({"eval", "osborne1"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const auto rows = lines(run.out);
  // One header and 33 abscissae. The row is indexed below, so a wrong count has to end the test
  // here.
  ASSERT_EQ(rows.size(), 34u);
  EXPECT_EQ(rows[0], "t,y");
  EXPECT_EQ(rows[1], "0,1");  // (0.5 + 1.5) - 1
  // The first four characters are the abscissa and its comma; what follows is y. The exponents in
  // the check below are 0.01 * 320 = 3.2 and 0.02 * 320 = 6.4.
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
  // The terms with e^-101.25 and e^-211.75 are left out because they are smaller than 1e-43, far
  // below the tolerance. 0.65 e^-12 is about 4e-6 and has to stay.
  EXPECT_NEAR(std::stod(rows2[1].substr(2)), 1.3 + 0.65 * std::exp(-12.0), 1e-15);
  EXPECT_EQ(rows2[4].substr(0, 4), "0.3,");  // 3/10.0, not 3*0.1 = 0.30000000000000004
  EXPECT_EQ(rows2[65].substr(0, 4), "6.4,");

  const Outcome bard = runModelhost({"eval", "BARD"});
  ASSERT_EQ(bard.status, 0) << bard.err;
  const auto rows3 = lines(bard.out);
  ASSERT_EQ(rows3.size(), 16u);
  EXPECT_EQ(rows3[1], "1,1.0625");
  // With all three parameters at 1, y(8) = 1 + 8/(8 + 8) = 1.5. This and the two rows around it
  // are exact in binary, so the text can be compared as a whole.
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
  // Rows follow the order of the list and are not sorted. The exponentials stay finite even at t =
  // 1e9, where they vanish, and at t = -3, where they slightly exceed 1, so the zero factors
  // remove them without producing a NaN.
  EXPECT_EQ(run.out, "t,y\n0,2.5\n1e+09,2.5\n-3,2.5\n");
}

TEST(ModelhostEval, AbscissaeFromAFileWithCommentsAndCrLf) {
  // Five lines hold only two values: the comment, the header "t" and the blank line are passed
  // over, and each line ends in "\r\n".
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
  // Makes sure the reference is a real table of a header and two rows. Otherwise the comparisons
  // below could hold between two empty outputs.
  ASSERT_EQ(lines(expected).size(), 3u);
  const std::string marked = writeFile("eval-bom.txt", "\xEF\xBB\xBFt\r\n0\r\n10\r\n");
  // The name mixes UTF-8 sequences of two, three and four bytes. The last one lies outside the
  // basic plane, so a UTF-16 file name needs a surrogate pair for it.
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

TEST(ModelhostGrid, BlockwiseEvaluationEqualsOneCallOverTheWholeGrid) {
  // modelhost goes through the module in blocks of at most 65536 points:
  // 300 x 300 in whole rows, 65537 x 2 in pieces of a row (the last one a
  // single point, whose x the module takes from the range start). Each z
  // must be the one a single call over the whole mesh gives.
  const host::ModelSpec& model = *host::findModel("test3d2");
  struct Case {
    std::int32_t nx, ny;
    double xStart, xEnd, yStart, yEnd;
  };
  // 300 x 300 is 90000 points, and at most 218 whole rows (65400 points) fit into 65536, so it
  // takes more than one block. A row of 65537 splits into 65536 and 1. In both cases y runs
  // downwards, which covers ranges whose end is below their start.
  for (const Case& c : {Case{300, 300, -2.5, 1.75, 3, -0.3}, Case{65537, 2, -1, 3, 0.5, -0.25}}) {
    const host::GridSpec grid{c.nx, c.ny, c.xStart, c.xEnd, c.yStart, c.yEnd};
    host::SurfaceCall call(testing_support::entries(model.prefix), model, grid);
    call.sizeInit();
    const auto z = call.evaluate(host::startValues(model));
    const host::Mesh& mesh = call.mesh();
    // The range goes to the tool as text and must read back as the same doubles. A lost last digit
    // would shift the tool's mesh against the one computed here and make the rows differ.
    const auto range = [](double start, double end) {
      return modelhost::formatDouble(start) + ":" + modelhost::formatDouble(end);
    };
    const Outcome run = runModelhost({"grid", "test3d2", "--nx", std::to_string(c.nx), "--ny",
                                      std::to_string(c.ny), "--x", range(c.xStart, c.xEnd), "--y",
                                      range(c.yStart, c.yEnd)});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto rows = lines(run.out);
    // Row j + 1 belongs to point j because of the header. The loop indexes rows by the size of z,
    // so the counts must agree before it starts.
    ASSERT_EQ(rows.size(), z.size() + 1);
    std::size_t differing = 0;
    for (std::size_t j = 0; j < z.size(); ++j) {
      const std::string expected = modelhost::formatDouble(mesh.x[j]) + "," +
                                   modelhost::formatDouble(mesh.y[j]) + "," +
                                   modelhost::formatDouble(z[j]);
      // differing grows only on a mismatch, because && skips the increment otherwise. The first
      // three mismatches are shown in full and later ones are just counted, which keeps the log
      // short on a grid of over 130000 points.
      if (rows[j + 1] != expected && differing++ < 3) ADD_FAILURE() << j << ": " << rows[j + 1] << " vs " << expected;
    }
    EXPECT_EQ(differing, 0u) << c.nx << " x " << c.ny;
  }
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
  // Point (i, j) is in row 1 + 21 j + i, so i = j = 10 is the centre. It must print as plain
  // zeros: a rounding residue in -1 + 10 * 0.1 or a negative zero would show in the text.
  EXPECT_EQ(rows[1 + 10 * 21 + 10], "0,0,0");
  EXPECT_EQ(rows[441], "1,1,2");
}

TEST(ModelhostGrid, CoefficientsCountsAndRanges) {
  // z = 3 at every point of a 3 x 2 grid on x in [0, 1], y in [-2, 2].
  const Outcome run = runModelhost({"grid", "Paraboloid", "--param", "c1=0", "--param", "c2=0",
                                    "--param", "c6=3", "--nx", "3", "--ny", "2", "--x", "0:1",
                                    "--y", "-2:2"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The default bowl has only its squared terms, so with c1 and c2 at 0 just the constant c6 is
  // left. Three columns on [0, 1] give the step 0.5, and two rows on [-2, 2] give just the ends.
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
  // An axis with a single point takes the start of its range, so "0:5" gives 0 and the end has no
  // effect.
  EXPECT_EQ(one.out, "x,y,z\n0,0,6.153846153846153\n");
  // Ties the printed digits above to the arithmetic: the literal has to be the very double that 1
  // / 0.1625 gives, not merely close to it.
  EXPECT_EQ(1 / (0.0625 + 0.1), 6.153846153846153);
}

// One command line that must be refused. name becomes part of the gtest test name, so it has to be
// unique in the list and made of letters and digits. An argument of the form "@name@" is replaced
// by a path just before the run.
struct BadInput {
  const char* name;
  std::vector<std::string> arguments;
  std::string mentions;  // what the message must name
};

// gtest finds this overload through the type's namespace and prints the short name. Without it a
// failure would dump the raw bytes of the struct.
void PrintTo(const BadInput& input, std::ostream* os) { *os << input.name; }

class ModelhostBadInput : public testing::TestWithParam<BadInput> {};

// Files that only some cases need, written when first asked for: "@name@"
// in a case's arguments stands for the file's path.
std::string hostileFile(const std::string& token) {
  // Kept for the life of the process, so a token asked for twice gives the same path and its file
  // is written once.
  static std::map<std::string, std::string> written;
  if (auto found = written.find(token); found != written.end()) return found->second;
  std::string content;
  if (token == "@empty@") content = "";
  if (token == "@header@") content = "t\n";
  // The explicit length of 10 is needed because the text holds a NUL, at which a plain C string
  // would end. The literal is split after \x7f because the E that follows is a hex digit and would
  // be read as part of the escape.
  if (token == "@binary@") content = std::string("0\n\x7f" "ELF\0\x01\x02\n", 10);
  if (token == "@bigline@") content = "0\n" + std::string(10 << 20, '7') + "\n";
  if (token == "@loop@") {
    // Two symbolic links naming each other.
    const std::string first = testing_support::scratchFilePath("loop-a"), second = testing_support::scratchFilePath("loop-b");
    std::error_code ignored;
    // Opening either link goes round in a circle and never reaches a file. An error in creating
    // them is not reported here; the case that uses them would then fail on its expected message.
    std::filesystem::create_symlink(second, first, ignored);
    std::filesystem::create_symlink(first, second, ignored);
    return written[token] = first;
  }
  // Despite the token's name this is the path of an SVG file in the scratch directory. Nothing is
  // created: the cases that use it must be refused before a plot is drawn.
  if (token == "@plotdir@") return written[token] = testing_support::scratchFilePath("heat.svg");
  return written[token] = writeFile(token.substr(1, token.size() - 2) + ".txt", content);
}

std::vector<std::string> resolve(std::vector<std::string> arguments) {
  for (std::string& argument : arguments) {
    // The size is tested first because front() and back() are undefined on an empty string, and
    // several cases pass "" as an argument.
    if (argument.size() > 2 && argument.front() == '@' && argument.back() == '@') {
      argument = hostileFile(argument);
    }
  }
  return arguments;
}

TEST_P(ModelhostBadInput, OneLineOnStderrAndStatusTwo) {
  // Tokens are resolved when the case runs, not when the list of cases is built, so the
  // ten-megabyte file is written only if its case is selected.
  const Outcome run = runModelhost(resolve(GetParam().arguments));
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  // The excerpt is cut to 500 characters so that a message that wrongly repeats a huge input does
  // not flood the log.
  ASSERT_EQ(lines(run.err).size(), 1u) << run.err.substr(0, 500);
  // rfind with position 0 can match only at the start, so this is a test for the prefix.
  EXPECT_EQ(run.err.rfind("modelhost: ", 0), 0u) << run.err.substr(0, 500);
  EXPECT_NE(run.err.find(GetParam().mentions), std::string::npos) << run.err.substr(0, 500);
  // Short enough to read, whatever the input held, and nothing in it a
  // terminal would act on.
  EXPECT_LT(run.err.size(), 400u);
  // The last character is left out because it is the newline that ends the message. Writing k + 1
  // < size() instead of k < size() - 1 avoids wrapping round when the message is empty.
  for (std::size_t k = 0; k + 1 < run.err.size(); ++k) {
    // Where char is signed, bytes from 0x80 up are negative and would count as below 0x20. The
    // cast lets the UTF-8 bytes of a file name pass.
    const auto c = static_cast<unsigned char>(run.err[k]);
    EXPECT_FALSE(c < 0x20 || c == 0x7f) << "control character at " << k << ": " << run.err;
  }
}

const std::string kMissingFile = host::programDirectory() + "no-such-abscissae.txt";
const std::string kBadFile = writeFile("bad-abscissae.txt", "0\n10\nten\n");
const std::string kEmptyFile = writeFile("empty-abscissae.txt", "# nothing\n\n");
// A build without plots refuses --plot before looking at the path.
const std::string kPlotNoDirectory = modelhost::plotsAvailable() ? "no directory" : "does not draw plots";

// Some cases sit at a limit. 65536 x 32768 is 2^31 points, one more than a 32-bit signed integer
// holds. From 1e308 to -1e308 each end is a valid double, but the span of 2e308 is not. In the
// escape cases each control character must come out as one '?': the two bytes C2 9B are a single
// character, so "1\xC2\x9B31m" is shown as '1?31m'. The last few cases depend on the platform.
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

namespace {

// An output that takes the first limit bytes and then fails every write,
// as a full disk or a closed pipe does; it counts what was still offered.
class FailingOutput : public std::streambuf {
 public:
  explicit FailingOutput(std::size_t limit) : limit_(limit) {}
  std::size_t offeredAfterFailure() const { return offered_; }

 protected:
  std::streamsize xsputn(const char*, std::streamsize count) override {
    // A write is taken whole or not at all, and a refused one leaves taken_ as it was. With limit
    // 100 and 90 bytes taken, a write of 20 is refused and adds 20 to offered_.
    if (taken_ + static_cast<std::size_t>(count) <= limit_) {
      taken_ += static_cast<std::size_t>(count);
      return count;
    }
    offered_ += static_cast<std::size_t>(count);
    // Returning fewer characters than were offered makes the std::ostream set its badbit.
    // Formatted output to that stream then no longer reaches the buffer unless the state is
    // cleared.
    return 0;
  }
  // The buffer never sets up a put area, so single characters arrive here one by one. Passing them
  // to xsputn makes them count against the same limit.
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
  std::vector<std::string> arguments;
  std::size_t limit;  // bytes the output takes before failing
};

void PrintTo(const FailingWrite& c, std::ostream* os) { *os << c.name; }

class ModelhostFailingOutput : public testing::TestWithParam<FailingWrite> {};

TEST_P(ModelhostFailingOutput, IsAFailureWithOneLineNotSuccess) {
  // Must be declared before out, which only points to it: the stream is then destroyed first. run
  // is called directly because the test has to supply its own output stream.
  FailingOutput buffer(GetParam().limit);
  std::ostream out(&buffer);
  std::istringstream in;
  std::ostringstream err;
  const int status = modelhost::run(GetParam().arguments, in, out, err);
  // Status 1 sets a failed output apart from bad input, which gives 2.
  EXPECT_EQ(status, 1);
  EXPECT_EQ(lines(err.str()).size(), 1u) << err.str();
  EXPECT_EQ(err.str().rfind("modelhost: cannot write the output", 0), 0u) << err.str();
  // The work stops at the first failed write rather than running on.
  EXPECT_LT(buffer.offeredAfterFailure(), 1u << 17);
}

// A limit of 0 fails on the first byte, and 100 cuts the 66 lines of osborne2 short. The large
// grid has 4000000 rows of at least 6 bytes each, so after 1 << 20 bytes over 20 MB remain.
// Carrying on to the end would go far past the 131072 bytes allowed after the failure.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModelhostFailingOutput,
    testing::Values(FailingWrite{"EvalNothingTaken", {"eval", "osborne1"}, 0},
                    FailingWrite{"EvalCutShort", {"eval", "osborne2"}, 100},
                    FailingWrite{"GridNothingTaken", {"grid", "paraboloid"}, 0},
                    FailingWrite{"LargeGridMidway", {"grid", "test3d2", "--nx", "2000", "--ny", "2000"}, 1 << 20},
                    FailingWrite{"Models", {"models", "--json"}, 0},
                    FailingWrite{"Help", {"grid", "--help"}, 10}),
    [](const testing::TestParamInfo<FailingWrite>& info) { return std::string(info.param.name); });

TEST(ModelhostHelp, OffersOnlyWhatThisBuildCanDo) {
  // Every subcommand the help lists does its work here: none answers that
  // it is not part of the build. And --plot is offered only where plots are
  // drawn.
  const Outcome help = runModelhost({"--help"});
  ASSERT_EQ(help.status, 0) << help.err;
  // Keeps only the list, so that a name in the introductory text does not count. If the heading is
  // missing, find gives npos and substr throws, which fails the test.
  const auto listed = help.out.substr(help.out.find("Subcommands:"));
  int commands = 0;
  for (const char* name : {"eval", "grid", "fit", "minima"}) {
    // The line break, indent and trailing blank make this match a whole entry at the start of a
    // line, not the same word within a description.
    if (listed.find(std::string("\n  ") + name + " ") == std::string::npos) continue;
    ++commands;
    // The run itself may fail: grid, for one, refuses the curve osb1. Only the claim that the
    // subcommand is not part of the build is ruled out.
    const Outcome run = runModelhost({name, "osb1", "--t", "0"});
    EXPECT_EQ(run.err.find("not part of this build"), std::string::npos) << name << ": " << run.err;
  }
  // Guards against a changed help layout: if no entry matched, the loop would skip everything and
  // check nothing.
  EXPECT_GE(commands, 2) << help.out;
  for (const char* name : {"grid", "fit"}) {
    const Outcome sub = runModelhost({name, "--help"});
    if (sub.status != 0) continue;  // not in this build at all
    // Compares two truth values, so it fails both when the option is offered without plot support
    // and when it is left out although plots can be drawn.
    EXPECT_EQ(sub.out.find("--plot") != std::string::npos, modelhost::plotsAvailable()) << sub.out;
  }
}

}  // namespace
