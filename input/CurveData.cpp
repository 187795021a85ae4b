#include "input/CurveData.h"

#include <stdexcept>

#include "input/BuiltinData.h"
#include "input/MeasuredData.h"

namespace input {

namespace {

const std::vector<std::string> kColumns{"t", "y"};

CurveData curveData(MeasuredData data) {
  return {std::move(data.source), std::move(data.columns[0]), std::move(data.columns[1]), std::move(data.sigma)};
}

}  // namespace

CurveData parseCurveData(std::string_view content, const std::string& source) {
  return curveData(parseMeasuredData(content, source, kColumns));
}

CurveData readCurveData(const std::string& path, std::istream& standardInput) {
  return curveData(readMeasuredData(path, standardInput, kColumns));
}

CurveData builtinCurveData(const std::string& file) {
  const auto text = builtinData(file);
  if (!text) throw std::logic_error("no built-in data " + file);
  return parseCurveData(*text, "built-in data/" + file);
}

}  // namespace input
