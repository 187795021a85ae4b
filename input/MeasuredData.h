// Measured points for a fit: a table whose header names its columns (t,y
// for a curve, x,y,z for a surface, and optionally sigma, the points'
// standard deviations), separated by commas, tabs, semicolons or blanks;
// or columns chosen by name or position (DataChoices). Read line by line:
// what it holds in memory is the points, 8 bytes a number.
#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "input/DataLayout.h"
#include "input/TextInput.h"

namespace input {

struct MeasuredData {
  std::string source;  // file name, or "built-in <name>"
  std::vector<std::vector<double>> columns;  // one per named column, in their order
  std::vector<double> sigma;                 // empty unless the file has the sigma column
};

// Blank lines and '#' lines are skipped. The first other line fixes the
// separator (DataLine.h) and is the header, its names matched to names
// and sigma in any case and order, blanks and double quotes around them
// ignored; unless the choices read it, numbers, by position. Blanks and
// double quotes around values are ignored. Throws InputError naming the
// source and line for a missing header or column, a header column that is
// none of the names (unless --columns chose the columns), a missing or
// extra field, a value that is not a finite number (saying why, a decimal
// comma by name), or a sigma that is not positive; InputMemoryError when
// memory runs out. When read is given it gets which columns were read.
MeasuredData parseMeasuredData(std::string_view content, const std::string& source,
                               const std::vector<std::string>& names, const DataChoices& choices = {},
                               ColumnsRead* read = nullptr);

// The same from a file, or from standardInput when path is "-".
MeasuredData readMeasuredData(const std::string& path, std::istream& standardInput,
                              const std::vector<std::string>& names, const DataChoices& choices = {},
                              ColumnsRead* read = nullptr);

}  // namespace input

namespace input {

// Lines a caller read itself, such as the rows of one group of a longer
// table: calls the handler for each line with its number in the file it
// came from, and returns the last line's number.
using LineFeed = std::function<int(const LineHandler&)>;

// The same from such lines; source names them in messages.
MeasuredData feedMeasuredData(const LineFeed& feed, const std::string& source, const std::vector<std::string>& names,
                              const DataChoices& choices = {}, ColumnsRead* read = nullptr);

}  // namespace input
