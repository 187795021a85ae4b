#include "input/SurfaceData.h"

#include "input/MeasuredData.h"

namespace input {

namespace {

const std::vector<std::string> kColumns{"x", "y", "z"};

SurfaceData surfaceData(MeasuredData data) {
  return {std::move(data.source), std::move(data.columns[0]), std::move(data.columns[1]),
          std::move(data.columns[2]), std::move(data.sigma)};
}

}  // namespace

SurfaceData readSurfaceData(const std::string& path, std::istream& standardInput, const DataChoices& choices,
                            ColumnsRead* read) {
  return surfaceData(readMeasuredData(path, standardInput, kColumns, choices, read));
}

SurfaceData feedSurfaceData(const LineFeed& feed, const std::string& source, const DataChoices& choices,
                            ColumnsRead* read) {
  return surfaceData(feedMeasuredData(feed, source, kColumns, choices, read));
}

}  // namespace input
