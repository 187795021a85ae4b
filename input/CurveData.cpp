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

CurveData parseCurveData(std::string_view content, const std::string& source, const DataChoices& choices,
                         ColumnsRead* read) {
  return curveData(parseMeasuredData(content, source, kColumns, choices, read));
}

CurveData readCurveData(const std::string& path, std::istream& standardInput, const DataChoices& choices,
                        ColumnsRead* read) {
  return curveData(readMeasuredData(path, standardInput, kColumns, choices, read));
}

CurveData feedCurveData(const LineFeed& feed, const std::string& source, const DataChoices& choices,
                        ColumnsRead* read) {
  return curveData(feedMeasuredData(feed, source, kColumns, choices, read));
}

CurveData builtinCurveData(const std::string& file, ColumnsRead* read) {
  const auto text = builtinData(file);
  if (!text) throw std::logic_error("no built-in data " + file);
  return parseCurveData(*text, "built-in data/" + file, {}, read);
}

}  // namespace input
