// The number rule every option and file shares, blanks around a number
// included; and input quoted in messages with its control characters
// escaped, so that a tab or an escape sequence shows as what it is.
#include <gtest/gtest.h>

#include <string>

#include "input/DisplayText.h"
#include "input/NumberParsing.h"

namespace {

TEST(NumberRule, BlanksAroundANumberAreNotPartOfIt) {
  struct Case {
    const char* text;
    double value;
  };
  for (const Case& c : {Case{" 1", 1}, Case{"1 ", 1}, Case{"\t-2.5e1\t", -25}, Case{"  +0.125  ", 0.125}}) {
    const input::ParsedNumber parsed = input::parseDecimal(c.text);
    EXPECT_EQ(parsed.problem, input::NumberProblem::none) << c.text;
    EXPECT_EQ(parsed.value, c.value) << c.text;
  }
  EXPECT_EQ(input::parseInteger(" 10", 1, 100), 10);
  EXPECT_EQ(input::parseInteger("\t7 ", 1, 100), 7);
}

TEST(NumberRule, BlanksInsideOrAloneAreNoNumber) {
  for (const char* text : {"1 5", "- 1", "1e 3", " ", "", "+ 1"}) {
    EXPECT_EQ(input::parseDecimal(text).problem, input::NumberProblem::notANumber) << "'" << text << "'";
  }
  EXPECT_FALSE(input::parseInteger("1 0", 1, 100));
  EXPECT_FALSE(input::parseInteger("  ", 1, 100));
}

TEST(TextShown, ControlCharactersEscapedAsCWritesThem) {
  EXPECT_EQ(input::inputText("t\ty\tsigma"), "'t\\ty\\tsigma'");
  EXPECT_EQ(input::inputText("a\rb\nc"), "'a\\rb\\nc'");
  EXPECT_EQ(input::inputText("\x1b[2J\x7f"), "'\\x1b[2J\\x7f'");
  EXPECT_EQ(input::inputText("1\xC2\x9B" "31m"), "'1\\u009b31m'");  // C1 CSI, well-formed UTF-8
  EXPECT_EQ(input::inputText("caf\xC3\xA9 \xFF\xC3"), "'caf\xC3\xA9 \\xff\\xc3'");  // é kept, stray bytes shown
  // An escape counts as one character of the limit.
  EXPECT_EQ(input::printable("\t\t\tabc", 4), "\\t\\t\\ta...");
}

}  // namespace
