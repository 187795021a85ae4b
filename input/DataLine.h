// One line of a data file cut into its fields: the separator found on the
// header line, the fields without the blanks and double quotes around them,
// trailing empty fields (a spreadsheet's empty last column) left off.
#pragma once

#include <string>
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

// Whether a header's name is the name asked for: the same letters in any
// case (the name already without the blanks and quotes around it).
bool sameHeaderName(std::string_view a, std::string_view b);

// The line without its field number field (from 0) and the separator after
// it (before it, for the last field), as FieldSplitter would cut the line;
// the line as it is when it has no such field. Everything else byte for
// byte, so that the rest reads as it would have with the field never there.
std::string withoutField(std::string_view text, Separator separator, std::size_t field);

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
