// A line without one of its fields, as batch --group takes the group
// column out of each row: every other byte kept, with one separator fewer,
// for each separator; written out here by hand.
#include <gtest/gtest.h>

#include <string>

#include "input/DataLine.h"

namespace {

struct Cut {
  const char* line;
  input::Separator separator;
  std::size_t field;
  const char* left;
};

TEST(WithoutField, KeepsTheRestAsItWasWithOneSeparatorFewer) {
  using input::Separator;
  const Cut cuts[] = {
      {"A,1,2", Separator::comma, 0, "1,2"},
      {"1,A,2", Separator::comma, 1, "1,2"},
      {"1,2,A", Separator::comma, 2, "1,2"},
      {"1, \"A\" ,2", Separator::comma, 1, "1,2"},
      {"1,,2", Separator::comma, 1, "1,2"},
      {"1,2", Separator::comma, 5, "1,2"},  // no such field: as it was
      {"A", Separator::comma, 0, ""},
      {"1\tA\t2,5", Separator::tab, 1, "1\t2,5"},
      {"1;2,5;A", Separator::semicolon, 2, "1;2,5"},
      {"  1   A  2", Separator::blanks, 1, "  1   2"},
      {"A  1 2 ", Separator::blanks, 0, "1 2 "},
      {"1 2  A ", Separator::blanks, 2, "1 2"},
      {"1 2", Separator::blanks, 2, "1 2"},
  };
  for (const Cut& cut : cuts) {
    EXPECT_EQ(input::withoutField(cut.line, cut.separator, cut.field), cut.left)
        << "'" << cut.line << "' without field " << cut.field;
  }
}

TEST(SameHeaderName, AnyCaseOnlyTheSameLetters) {
  EXPECT_TRUE(input::sameHeaderName("Sample", "sAMPLE"));
  EXPECT_FALSE(input::sameHeaderName("sample", "samples"));
  EXPECT_FALSE(input::sameHeaderName("sample", "sampla"));
}

}  // namespace
