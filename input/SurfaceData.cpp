#include "input/SurfaceData.h"

#include "input/MeasuredData.h"

namespace input {

SurfaceData readSurfaceData(const std::string& path, std::istream& standardInput, const DataChoices& choices,
                            ColumnsRead* read) {
  MeasuredData data = readMeasuredData(path, standardInput, {"x", "y", "z"}, choices, read);
  return {std::move(data.source), std::move(data.columns[0]), std::move(data.columns[1]),
          std::move(data.columns[2]), std::move(data.sigma)};
}

}  // namespace input
