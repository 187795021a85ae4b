#include "modelhost/TextTable.h"

#include <algorithm>

namespace modelhost {

namespace {

constexpr std::size_t kGap = 2;

// Characters, not bytes: UTF-8 continuation bytes add no width.
std::size_t displayWidth(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

}  // namespace

std::string textTable(const std::vector<TextRow>& rows) {
  std::vector<std::size_t> widths;
  for (const TextRow& row : rows) {
    if (widths.size() < row.size()) widths.resize(row.size(), 0);
    for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], displayWidth(row[c]));
  }
  std::string text;
  for (const TextRow& row : rows) {
    for (std::size_t c = 0; c < row.size(); ++c) {
      text += row[c];
      if (c + 1 < row.size()) text.append(widths[c] - displayWidth(row[c]) + kGap, ' ');
    }
    text += '\n';
  }
  return text;
}

}  // namespace modelhost
