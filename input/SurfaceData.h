// Measured points for a surface fit: a table with the columns x,y,z, or
// x,y,z,sigma for points with known standard deviations (MeasuredData.h
// says how it is read). The points are
// scattered: they need lie on no grid.
#pragma once

#include <functional>
#include <istream>
#include <string>
#include <vector>

#include "input/DataLayout.h"
#include "input/TextInput.h"

namespace input {

struct SurfaceData {
  std::string source;
  std::vector<double> x, y, z;
  std::vector<double> sigma;  // empty unless the file has the sigma column
};

// From a file, or from standardInput when path is "-", read line by line;
// throws InputError as the curves' data do.
SurfaceData readSurfaceData(const std::string& path, std::istream& standardInput, const DataChoices& choices = {},
                            ColumnsRead* read = nullptr);

// The same from lines a caller read (MeasuredData.h's LineFeed), named
// source in messages.
SurfaceData feedSurfaceData(const std::function<int(const LineHandler&)>& feed, const std::string& source,
                            const DataChoices& choices = {}, ColumnsRead* read = nullptr);

}  // namespace input
