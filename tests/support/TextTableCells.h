// Reading a table printed for people back into cells, by the columns its
// header line sets: a column starts where a header cell does, after at
// least two spaces. A cell that ran into the next shows as a row whose
// column starts are not all preceded by two spaces.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace testing_support {

inline std::vector<std::size_t> columnStarts(const std::string& header) {
  std::vector<std::size_t> starts;
  for (std::size_t k = 0; k < header.size(); ++k) {
    const bool begins = header[k] != ' ' && (k == 0 || (k >= 2 && header[k - 1] == ' ' && header[k - 2] == ' '));
    if (begins) starts.push_back(k);
  }
  return starts;
}

inline std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The cells of each line by the header's columns; a failure for any line
// whose cells do not each begin at their column after a gap of two spaces.
inline std::vector<std::vector<std::string>> tableCells(const std::vector<std::string>& lines) {
  std::vector<std::vector<std::string>> cells;
  if (lines.empty()) return cells;
  const std::vector<std::size_t> starts = columnStarts(lines[0]);
  for (const std::string& line : lines) {
    std::vector<std::string> row;
    for (std::size_t c = 0; c < starts.size(); ++c) {
      const std::size_t at = starts[c];
      const bool separated = line.size() > at && line[at] != ' ' &&
                             (at == 0 || (line[at - 1] == ' ' && line[at - 2] == ' '));
      EXPECT_TRUE(separated) << "column " << c << " does not begin at " << at << " in\n" << line;
      const std::size_t end = c + 1 < starts.size() ? starts[c + 1] : line.size();
      row.push_back(at < line.size() ? trimmed(line.substr(at, end - at)) : "");
    }
    cells.push_back(row);
  }
  return cells;
}

}  // namespace testing_support
