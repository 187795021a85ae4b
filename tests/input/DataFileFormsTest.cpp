// Data files in the forms spreadsheets, R, numpy and gnuplot write: each
// read to the same points, written out here by hand; and the forms that
// cannot be read without guessing, each refused with a message that says
// why.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "input/CurveData.h"
#include "input/InputError.h"
#include "input/MeasuredData.h"
#include "input/TextInput.h"

namespace {

// The points every form below holds: (0, 0.844), (10, 0.908), (20, 0.932)
// with sigma 0.01, 0.02, 0.04.
const std::vector<double> kT{0, 10, 20}, kY{0.844, 0.908, 0.932}, kSigma{0.01, 0.02, 0.04};

struct Form {
  const char* name;
  std::string content;
  input::DataChoices choices;
  bool weighted = true;
};

void PrintTo(const Form& form, std::ostream* os) { *os << form.name; }

class CurveFileForms : public testing::TestWithParam<Form> {};

TEST_P(CurveFileForms, ReadToTheSamePoints) {
  const Form& form = GetParam();
  input::ColumnsRead read;
  const input::CurveData data = input::parseCurveData(form.content, "test", form.choices, &read);
  EXPECT_EQ(data.t, kT);
  EXPECT_EQ(data.y, kY);
  EXPECT_EQ(data.sigma, form.weighted ? kSigma : std::vector<double>{});
  EXPECT_EQ(read.columns.size(), form.weighted ? 3u : 2u);
}

input::DataChoices columns(const char* text) { return {text, false, false}; }
const input::DataChoices kNoHeader{"", true, false};
const input::DataChoices kDecimalComma{"", false, true};

INSTANTIATE_TEST_SUITE_P(
    Forms, CurveFileForms,
    testing::Values(
        Form{"Comma", "t,y,sigma\n0,0.844,0.01\n10,0.908,0.02\n20,0.932,0.04\n", {}},
        Form{"CrLfAndByteOrderMark", "\xEF\xBB\xBFt,y,sigma\r\n0,0.844,0.01\r\n10,0.908,0.02\r\n20,0.932,0.04\r\n", {}},
        Form{"Unweighted", "t,y\n0,0.844\n10,0.908\n20,0.932\n", {}, false},
        Form{"Tab", "t\ty\tsigma\n0\t0.844\t0.01\n10\t0.908\t0.02\n20\t0.932\t0.04\n", {}},
        Form{"TabWithABlankInAName", "t\tmean y\tsigma\n0\t0.844\t0.01\n10\t0.908\t0.02\n20\t0.932\t0.04\n",
             columns("y=Mean Y")},
        Form{"BlanksWithDecimalComma", "t y sigma\n0 0,844  0,01\n10 0,908 0,02\n 20 0,932 0,04\n", kDecimalComma},
        Form{"BlanksWithDecimalCommaNoHeader", "0 0,844  0,01\n10 0,908 0,02\n 20 0,932 0,04\n", {"", true, true}},
        Form{"TabWithDecimalComma", "t\ty\tsigma\n0\t0,844\t0,01\n10\t0,908\t0,02\n20\t0,932\t0,04\n", kDecimalComma},
        Form{"Semicolon", "t;y;sigma\n0;0.844;0.01\n10;0.908;0.02\n20;0.932;0.04\n", {}},
        Form{"SemicolonDecimalComma", "t;y;sigma\n0;0,844;0,01\n10;0,908;0,02\n20;0,932;0,04\n", kDecimalComma},
        Form{"Blanks", "  t   y      sigma\n 0  0.844 0.01\n10\t0.908  0.02  \n20 0.932 0.04\n", {}},
        Form{"HeaderInOtherCase", "T,Y,Sigma\n0,0.844,0.01\n10,0.908,0.02\n20,0.932,0.04\n", {}},
        Form{"QuotedHeader", "\"t\", \"y\" ,\" sigma \"\n0,0.844,0.01\n10,0.908,0.02\n20,0.932,0.04\n", {}},
        Form{"QuotedValues", "t,y,sigma\n\"0\",\"0.844\",\"0.01\"\n10,0.908,0.02\n20,0.932,0.04\n", {}},
        Form{"TrailingEmptyColumn", "t,y,sigma,\n0,0.844,0.01,\n10,0.908,0.02,\n20,0.932,0.04,\n", {}},
        Form{"TrailingEmptyColumnInTheHeaderOnly", "t,y,sigma,\n0,0.844,0.01\n10,0.908,0.02\n20,0.932,0.04\n", {}},
        Form{"OtherOrder", "sigma,t,y\n0.01,0,0.844\n0.02,10,0.908\n0.04,20,0.932\n", {}},
        Form{"OwnNames", "time,signal,err\n0,0.844,0.01\n10,0.908,0.02\n20,0.932,0.04\n",
             columns("t=time,y=signal,sigma=err")},
        Form{"OwnNamesInOtherCase", "Time,Signal,Err\n0,0.844,0.01\n10,0.908,0.02\n20,0.932,0.04\n",
             columns("t=TIME, y=signal ,sigma=err")},
        Form{"PositionsWithOtherColumns", "time,note,signal,err\n0,a,0.844,0.01\n10,b,0.908,0.02\n20,,0.932,0.04\n",
             columns("t=1,y=3,sigma=4")},
        Form{"OneNamedOthersByTheirNames", "t,signal,sigma\n0,0.844,0.01\n10,0.908,0.02\n20,0.932,0.04\n",
             columns("y=signal")},
        Form{"OtherColumnsLeftOutEvenWhenShortAtTheEnd", "t,y,sigma,note\n0,0.844,0.01,a\n10,0.908,0.02\n20,0.932,0.04,\n",
             columns("t=t")},
        Form{"NoHeader", "0,0.844,0.01\n10,0.908,0.02\n20,0.932,0.04\n", kNoHeader},
        Form{"NoHeaderUnweighted", "0 0.844\n10 0.908\n20 0.932\n", kNoHeader, false},
        Form{"NoHeaderByPositions", "0.01,0,9,0.844\n0.02,10,9,0.908\n0.04,20,9,0.932\n", columns("t=2,y=4,sigma=1")},
        Form{"NoHeaderPositionsWithoutSigma", "0;0,844;0,01\n10;0,908;0,02\n20;0,932;0,04\n",
             {"t=1,y=2", false, true}, false},
        Form{"CarriageReturnsAlone", "t,y,sigma\r0,0.844,0.01\r10,0.908,0.02\r20,0.932,0.04\r", {}},
        Form{"CarriageReturnsAloneNoLastOne", "# from a Mac\rt,y,sigma\r0,0.844,0.01\r\r10,0.908,0.02\r20,0.932,0.04", {}},
        Form{"CommentsAndBlankLines", "# measured\n\nt,y,sigma\n  # again\n0,0.844,0.01\n\n10,0.908,0.02\n20,0.932,0.04\n", {}},
        Form{"BlanksAroundValues", "t , y , sigma\n 0 ,\t0.844 , 0.01\n10,0.908,0.02\n20,0.932,0.04\n", {}}),
    [](const testing::TestParamInfo<Form>& info) { return std::string(info.param.name); });

// The same for a surface's x,y,z: the quantities are the reader's, not the
// curves'.
TEST(SurfaceFileForms, ReadByNameInAnyOrderAndByPosition) {
  const std::vector<std::string> names{"x", "y", "z"};
  const std::vector<std::vector<double>> expected{{-1, 0.5}, {2, 3}, {0.25, -4}};
  const input::MeasuredData named =
      input::parseMeasuredData("Z\tSIGMA\tY\tX\n0.25\t1\t2\t-1\n-4\t2\t3\t0.5\n", "test", names);
  EXPECT_EQ(named.columns, expected);
  EXPECT_EQ(named.sigma, (std::vector<double>{1, 2}));
  input::ColumnsRead read;
  const input::MeasuredData positions = input::parseMeasuredData(
      "lon;lat;h\n-1;2;0,25\n0,5;3;-4\n", "test", names, {"x=lon,y=2,z=h", false, true}, &read);
  EXPECT_EQ(positions.columns, expected);
  EXPECT_TRUE(positions.sigma.empty());
  ASSERT_EQ(read.columns.size(), 3u);
  EXPECT_EQ(read.separator, "semicolon");
  EXPECT_TRUE(read.decimalComma);
  EXPECT_EQ(read.columns[1].header, "lat");
  EXPECT_EQ(read.columns[1].position, 2);
  EXPECT_EQ(input::columnsText(read), "x = 'lon' (column 1), y = 'lat' (column 2), z = 'h' (column 3)");
}

// What the report is told: each quantity's header name and position.
TEST(ColumnsRead, NamesEachQuantitysColumn) {
  input::ColumnsRead read;
  input::parseCurveData("time,note,signal,err\n0,a,1,2\n", "test", columns("t=1,y=signal,sigma=err"), &read);
  EXPECT_EQ(input::columnsText(read), "t = 'time' (column 1), y = 'signal' (column 3), sigma = 'err' (column 4)");
  EXPECT_FALSE(read.plain());
  input::parseCurveData("t,y\n0,1\n", "test", {}, &read);
  EXPECT_TRUE(read.plain());
  input::parseCurveData("0 1\n", "test", kNoHeader, &read);
  EXPECT_EQ(input::columnsText(read), "t (column 1), y (column 2)");
  EXPECT_EQ(read.separator, "blanks");
}

// A line end split across two reads: a \r at the end of one 64 KiB block
// of standard input and what follows it in the next tell CR LF from CR
// alone.
TEST(LineEnds, DecidedAcrossTheReadsBlocks) {
  for (const char* next : {"\n", ""}) {
    const std::string end = std::string("\r") + next;
    // The header ends with the block's last byte, its first \r.
    const std::string header = std::string((std::size_t{1} << 16) - 1 - 9, ' ') + "t,y,sigma";
    std::istringstream in(header + end + "0,0.844,0.01" + end + "10,0.908,0.02" + end + "20,0.932,0.04" + end);
    const input::CurveData data = input::readCurveData("-", in);
    EXPECT_EQ(data.t, kT) << (*next ? "CR LF" : "CR alone");
    EXPECT_EQ(data.y, kY);
    EXPECT_EQ(data.sigma, kSigma);
  }
}

struct Refusal {
  const char* name;
  std::string content;
  input::DataChoices choices;
  std::string message;  // the whole message, or a part that says why
};

void PrintTo(const Refusal& refusal, std::ostream* os) { *os << refusal.name; }

class CurveFileRefusals : public testing::TestWithParam<Refusal> {};

TEST_P(CurveFileRefusals, SayWhy) {
  const Refusal& refusal = GetParam();
  try {
    input::parseCurveData(refusal.content, "'f.csv'", refusal.choices);
    ADD_FAILURE() << "read";
  } catch (const input::InputError& error) {
    EXPECT_NE(std::string(error.what()).find(refusal.message), std::string::npos) << error.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, CurveFileRefusals,
    testing::Values(
        Refusal{"DecimalCommaInASemicolonFile", "t;y\n0;0,844\n", {},
                "'f.csv' line 2: '0,844' looks like a decimal comma; use a decimal point, or a ';' file is read with "
                "',' as decimal comma with --decimal-comma"},
        Refusal{"DecimalCommaInATabFile", "t\ty\n0\t0,844\n", {}, "line 2: '0,844' looks like a decimal comma"},
        Refusal{"DecimalCommaInACommaFile", "t,y,sigma\n0,0,844,0,01\n", {},
                "'f.csv' line 2: expected 3 columns t,y,sigma, found 5; a decimal comma splits a number in two"},
        Refusal{"DecimalCommaOptionOnACommaFile", "t,y\n0,1\n", kDecimalComma,
                "line 1: --decimal-comma reads files whose columns ';' (or tabs or blanks) separate"},
        Refusal{"DecimalPointWithDecimalComma", "t;y\n0;1.5\n", kDecimalComma,
                "line 2: y '1.5' has a decimal point, but --decimal-comma reads ',' as the decimal mark"},
        Refusal{"NoHeaderWithoutSayingSo", "0,0.844\n10,0.908\n", {},
                "line 1: '0,0.844' is numbers, not a header naming the columns t,y[,sigma]; to read the columns by "
                "position give --no-header"},
        Refusal{"OwnNamesWithoutColumns", "time,signal,err\n0,1,2\n", {},
                "line 1: the header's column 'time' is none of t,y,sigma"},
        Refusal{"ColumnNamedThatIsNotThere", "time,signal\n0,1\n", columns("t=time,y=sig"),
                "--columns y='sig': 'f.csv' line 1, the header 'time,signal', has no such column"},
        Refusal{"PositionPastTheLine", "time,signal\n0,1\n", columns("t=1,y=3"),
                "--columns y=3: 'f.csv' line 1 has 2 columns"},
        Refusal{"NameWithoutAHeader", "0,1\n", {"t=1,y=signal", true, false}, "names a column, but 'f.csv' is read "
                                                                         "without a header"},
        Refusal{"QuantityMissing", "t,sigma\n0,1\n", {}, "line 1: no column y in the header 't,sigma'"},
        Refusal{"QuantityTwice", "t,y,Y\n0,1,2\n", {}, "the header 't,y,Y' names y twice"},
        Refusal{"TwoQuantitiesOneColumn", "a,b\n0,1\n", columns("t=a,y=1"), "t and y are both column 1"},
        Refusal{"UnknownQuantity", "t,y\n0,1\n", columns("w=1"), "--columns: 'w' is none of the quantities read here (t,y,sigma)"},
        Refusal{"PositionZero", "t,y\n0,1\n", columns("t=0"), "--columns: t='0': a position is a whole number from 1"},
        Refusal{"NotAnAssignment", "t,y\n0,1\n", columns("t"), "--columns: 't' is not QUANTITY=NAME or QUANTITY=POSITION"},
        Refusal{"NoHeaderWithTooManyColumns", "0,1,2,3\n", kNoHeader,
                "line 1: expected 2 columns t,y or 3 columns t,y,sigma, found 4; choose them with --columns"},
        Refusal{"LineShortOfAColumnRead", "t,y,sigma\n0,1,2\n10,1\n", {}, "line 3: expected 3 columns t,y,sigma, found 2"},
        Refusal{"LinePastTheHeader", "t;y\n0;1;2\n", {}, "line 2: expected 2 columns t,y, found 3"},
        Refusal{"TabInAValueShownEscaped", "t,y\n0,1\t2\n", {}, "y '1\\t2' is not a finite number"},
        Refusal{"SigmaNotPositive", "t,y,sigma\n0,1,0\n", {}, "line 2: sigma '0' is not a finite number above 0"},
        Refusal{"CarriageReturnsAloneWithNothing", "\r\r# none\r", {}, "'f.csv': no header 't,y' and no data"}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

}  // namespace
