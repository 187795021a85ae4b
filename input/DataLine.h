// One line of a data file cut into its fields: the separator found on the
// header line, the fields without the blanks and double quotes around them,
// trailing empty fields (a spreadsheet's empty last column) left off.
#pragma once

#include <string_view>
#include <vector>

namespace input {

enum class Separator { comma, tab, semicolon, blanks };

// The separator of a file whose first data line is this: a tab if it holds
// one, else ';', else ',', else runs of blanks. In that order because a
// tab-separated or ';'-separated line may hold commas inside its numbers.
// Where ',' is the decimal mark, blanks come before ',': a comma then
// separates only a line with no blank between its fields.
Separator findSeparator(std::string_view line, bool decimalComma = false);

// "comma", "tab", "semicolon", "blanks".
const char* separatorName(Separator separator);

// The field without blanks around it and without one pair of double
// quotes around that (with the blanks inside them).
std::string_view unquoted(std::string_view field);

// Cuts lines into fields, reusing its storage from line to line: no
// allocation once it has seen its widest line.
class FieldSplitter {
 public:
  explicit FieldSplitter(Separator separator) : separator_(separator) {}

  // The fields of text, valid until the next call; each unquoted.
  const std::vector<std::string_view>& split(std::string_view text);

 private:
  Separator separator_;
  std::vector<std::string_view> fields_;
};

}  // namespace input
