// Measured points for a curve fit: CSV with the header t,y, or t,y,sigma
// for points with known standard deviations.
#pragma once

#include <string>
#include <vector>

#include "modelhost/TextInput.h"

namespace modelhost {

struct CurveData {
  std::string source;  // file name, or "built-in <name>"
  std::vector<double> t;
  std::vector<double> y;
  std::vector<double> sigma;  // empty unless the file has the sigma column
};

// Parses the lines of a t,y file; blank lines and '#' lines are skipped.
// Throws UsageError naming the source and line for a missing header, a
// missing or extra column, a value that is not a finite number, or a sigma
// that is not positive.
CurveData parseCurveData(const std::vector<TextLine>& lines, const std::string& source);

// From a file, or from standardInput when path is "-".
CurveData readCurveData(const std::string& path, std::istream& standardInput);

// A curve's published data, built in from data/<file>.
CurveData builtinCurveData(const std::string& file);

}  // namespace modelhost
