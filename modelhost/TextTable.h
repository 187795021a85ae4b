// Tables for people: rows of cells, each column as wide as its widest cell
// and two spaces apart, so that no cell runs into the next whatever the
// names. (Scripts read the JSON forms instead.)
#pragma once

#include <string>
#include <vector>

namespace modelhost {

using TextRow = std::vector<std::string>;

// Cells left-aligned; the last cell of a row unpadded; one line per row.
// Widths count characters of UTF-8, not bytes.
std::string textTable(const std::vector<TextRow>& rows);

}  // namespace modelhost
