#include "modelhost/CurveData.h"

#include <stdexcept>

#include "modelhost/BuiltinData.h"
#include "modelhost/NumberParsing.h"
#include "modelhost/UsageError.h"

namespace modelhost {

namespace {

std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

CurveData parseCurveData(const std::vector<TextLine>& lines, const std::string& source) {
  CurveData data{source, {}, {}, {}};
  const auto rows = dataLines(lines);
  auto where = [&](const TextLine& line) { return source + " line " + std::to_string(line.number); };
  if (rows.empty()) throw UsageError(source + ": no header 't,y' and no data");

  const auto header = splitFields(rows.front().text, ',');
  const bool hasHeader = header.size() >= 2 && trimmed(header[0]) == "t" && trimmed(header[1]) == "y";
  const bool weighted = hasHeader && header.size() == 3 && trimmed(header[2]) == "sigma";
  if (!hasHeader || (header.size() != 2 && !weighted)) {
    throw UsageError(where(rows.front()) + ": expected the header 't,y' or 't,y,sigma', found " +
                     inputText(rows.front().text));
  }
  const std::size_t columns = weighted ? 3 : 2;
  for (std::size_t k = 1; k < rows.size(); ++k) {
    const TextLine& row = rows[k];
    const auto fields = splitFields(row.text, ',');
    if (fields.size() != columns) {
      throw UsageError(where(row) + ": expected " + std::to_string(columns) + " columns " +
                       (weighted ? "t,y,sigma" : "t,y") + ", found " + std::to_string(fields.size()));
    }
    const auto t = parseFiniteDouble(trimmed(fields[0]));
    const auto y = parseFiniteDouble(trimmed(fields[1]));
    if (!t) throw UsageError(where(row) + ": t " + inputText(trimmed(fields[0])) + " is not a finite number");
    if (!y) throw UsageError(where(row) + ": y " + inputText(trimmed(fields[1])) + " is not a finite number");
    data.t.push_back(*t);
    data.y.push_back(*y);
    if (weighted) {
      const auto sigma = parseFiniteDouble(trimmed(fields[2]));
      if (!sigma || !(*sigma > 0)) {
        throw UsageError(where(row) + ": sigma " + inputText(trimmed(fields[2])) +
                         " is not a finite number above 0");
      }
      data.sigma.push_back(*sigma);
    }
  }
  return data;
}

CurveData readCurveData(const std::string& path, std::istream& standardInput) {
  return parseCurveData(readTextLines(path, standardInput), sourceName(path));
}

CurveData builtinCurveData(const std::string& file) {
  const auto text = builtinData(file);
  const std::string source = "built-in data/" + file;
  if (!text) throw std::logic_error("no built-in data " + file);
  return parseCurveData(splitTextLines(*text, source), source);
}

}  // namespace modelhost
