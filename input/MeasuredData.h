// Measured points for a fit: CSV whose header names its columns (t,y for a
// curve, x,y,z for a surface), optionally followed by sigma, the points'
// standard deviations. Read line by line: what it holds in memory is the
// points, 8 bytes a number.
#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace input {

struct MeasuredData {
  std::string source;  // file name, or "built-in <name>"
  std::vector<std::vector<double>> columns;  // one per named column, in their order
  std::vector<double> sigma;                 // empty unless the file has the sigma column
};

// Blank lines and '#' lines are skipped, blanks around values ignored.
// Throws InputError naming the source and line for a missing header, a
// missing or extra column, a value that is not a finite number (saying
// why), or a sigma that is not positive; InputMemoryError when memory
// runs out.
MeasuredData parseMeasuredData(std::string_view content, const std::string& source,
                               const std::vector<std::string>& names);

// The same from a file, or from standardInput when path is "-".
MeasuredData readMeasuredData(const std::string& path, std::istream& standardInput,
                              const std::vector<std::string>& names);

}  // namespace input
