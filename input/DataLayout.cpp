#include "input/DataLayout.h"

#include <algorithm>

#include "input/DisplayText.h"
#include "input/InputError.h"
#include "input/NumberParsing.h"

namespace input {

bool ColumnsRead::plain() const {
  if (separator != "comma" || decimalComma) return false;
  for (std::size_t k = 0; k < columns.size(); ++k) {
    if (columns[k].position != static_cast<int>(k) + 1 || columns[k].header != columns[k].quantity) return false;
  }
  return true;
}

std::string columnsText(const ColumnsRead& read) {
  std::string text;
  for (const ColumnRead& column : read.columns) {
    if (!text.empty()) text += ", ";
    text += column.quantity;
    if (!column.header.empty()) text += " = " + inputText(column.header);
    text += " (column " + std::to_string(column.position) + ")";
  }
  return text;
}

std::vector<ColumnPick> parseColumnPicks(std::string_view text, const std::vector<std::string>& quantities) {
  std::vector<ColumnPick> picks;
  if (trimBlanks(text).empty()) return picks;
  std::string known;
  for (const std::string& quantity : quantities) known += (known.empty() ? "" : ",") + quantity;
  for (std::string_view choice : splitFields(text, ',')) {
    choice = trimBlanks(choice);
    const auto equals = choice.find('=');
    if (equals == std::string_view::npos) {
      throw InputError("--columns: " + inputText(choice) + " is not QUANTITY=NAME or QUANTITY=POSITION, such as " +
                       quantities.front() + "=1 or " + quantities.front() + "=time");
    }
    const std::string quantity(trimBlanks(choice.substr(0, equals)));
    const std::string_view column = trimBlanks(choice.substr(equals + 1));
    if (std::find(quantities.begin(), quantities.end(), quantity) == quantities.end()) {
      throw InputError("--columns: " + inputText(quantity) + " is none of the quantities read here (" + known + ")");
    }
    for (const ColumnPick& pick : picks) {
      if (pick.quantity == quantity) throw InputError("--columns: " + quantity + " is given more than once");
    }
    if (column.empty()) throw InputError("--columns: " + quantity + " is given no column");
    ColumnPick pick{quantity, {}, 0};
    if (column.find_first_not_of("0123456789") == std::string_view::npos) {
      const auto position = parseInteger(column, 1, 1000000);
      if (!position) {
        throw InputError("--columns: " + quantity + "=" + inputText(column) +
                         ": a position is a whole number from 1 (the first column)");
      }
      pick.position = static_cast<int>(*position);
    } else {
      pick.name = column;
    }
    picks.push_back(pick);
  }
  return picks;
}

}  // namespace input
