// Measured points for a curve fit: a table with the columns t,y, or
// t,y,sigma for points with known standard deviations (MeasuredData.h
// says how it is read).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "input/DataLayout.h"
#include "input/TextInput.h"

namespace input {

struct CurveData {
  std::string source;  // file name, or "built-in <name>"
  std::vector<double> t;
  std::vector<double> y;
  std::vector<double> sigma;  // empty unless the file has the sigma column
};

// Parses a t,y or t,y,sigma file's text; blank lines and '#' lines are
// skipped, blanks around values ignored. Throws InputError naming the
// source and line for a missing header, a missing or extra column, a value
// that is not a finite number (saying why), or a sigma that is not
// positive; InputMemoryError when memory runs out.
CurveData parseCurveData(std::string_view content, const std::string& source, const DataChoices& choices = {},
                         ColumnsRead* read = nullptr);

// The same from a file, or from standardInput when path is "-", read line
// by line: what it holds in memory is the points, 8 bytes a number.
CurveData readCurveData(const std::string& path, std::istream& standardInput, const DataChoices& choices = {},
                        ColumnsRead* read = nullptr);

// The same from lines a caller read (MeasuredData.h's LineFeed), named
// source in messages.
CurveData feedCurveData(const std::function<int(const LineHandler&)>& feed, const std::string& source,
                        const DataChoices& choices = {}, ColumnsRead* read = nullptr);

// A curve's published data, built in from data/<file>.
CurveData builtinCurveData(const std::string& file, ColumnsRead* read = nullptr);

}  // namespace input
