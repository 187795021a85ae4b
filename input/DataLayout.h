// How a data file's columns are read: the separator and the decimal mark
// found or chosen, which column holds which quantity (by the header's names
// or by position), and what was read, for the report.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace input {

// What the user chose about a data file: --columns, --no-header and
// --decimal-comma. The defaults read a header whose names are the
// quantities' own.
struct DataChoices {
  std::string columns;  // "t=time,y=3": by name or by 1-based position; empty: by the header
  bool noHeader = false;
  bool decimalComma = false;
};

// One quantity's column as it was read: its header name (empty when the
// file has no header) and its 1-based position.
struct ColumnRead {
  std::string quantity;  // t, y, sigma; x, y, z, sigma
  std::string header;
  int position = 0;
};

// What a reader took from a file: the separator's name ("comma", "tab",
// "semicolon", "blanks"), whether ',' was the decimal mark, and the
// columns, in the quantities' order.
struct ColumnsRead {
  std::string separator;
  bool decimalComma = false;
  std::vector<ColumnRead> columns;
  // Whether the file was read as the plain header of the quantities' names
  // in their order, with a comma between them: nothing worth reporting.
  bool plain() const;
};

// "t = 'time' (column 1), y = 'signal' (column 3)", or "t (column 1), ..."
// without a header.
std::string columnsText(const ColumnsRead& read);

// One --columns choice: a quantity and the column's name or position.
struct ColumnPick {
  std::string quantity;
  std::string name;   // empty when given by position
  int position = 0;   // 1-based; 0 when given by name
};

// --columns parsed against the quantities a reader knows (names, and
// sigma). A column of digits only is a position. Throws InputError naming
// --columns for a malformed choice, an unknown or repeated quantity, or a
// position of 0.
std::vector<ColumnPick> parseColumnPicks(std::string_view text, const std::vector<std::string>& quantities);

}  // namespace input
