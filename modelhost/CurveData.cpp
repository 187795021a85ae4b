#include "modelhost/CurveData.h"

#include <optional>
#include <stdexcept>

#include "modelhost/BuiltinData.h"
#include "modelhost/NumberParsing.h"
#include "modelhost/UsageError.h"

namespace modelhost {

namespace {

// Takes the lines of a t,y file one at a time: the first line that carries
// data is the header, every later one a point.
class CurveDataParser {
 public:
  explicit CurveDataParser(const std::string& source) : source_(source) {}

  void line(int number, std::string_view text) {
    if (!isDataLine(text)) return;
    const auto fields = splitFields(text, ',');
    if (!headerSeen_) {
      const bool hasHeader = fields.size() >= 2 && trimBlanks(fields[0]) == "t" && trimBlanks(fields[1]) == "y";
      weighted_ = hasHeader && fields.size() == 3 && trimBlanks(fields[2]) == "sigma";
      if (!hasHeader || (fields.size() != 2 && !weighted_)) {
        throw UsageError(where(number) + ": expected the header 't,y' or 't,y,sigma', found " + inputText(text));
      }
      headerSeen_ = true;
      return;
    }
    const std::size_t columns = weighted_ ? 3 : 2;
    if (fields.size() != columns) {
      throw UsageError(where(number) + ": expected " + std::to_string(columns) + " columns " +
                       (weighted_ ? "t,y,sigma" : "t,y") + ", found " + std::to_string(fields.size()));
    }
    t_.push(value(number, "t", fields[0]));
    y_.push(value(number, "y", fields[1]));
    if (weighted_) {
      const std::string_view field = trimBlanks(fields[2]);
      const ParsedNumber sigma = parseDecimal(field);
      if (sigma.problem != NumberProblem::none || !(sigma.value > 0)) {
        throw UsageError(where(number) + ": sigma " + inputText(field) + " is not a finite number above 0");
      }
      sigma_.push(sigma.value);
    }
  }

  CurveData finish(int lines) {
    if (!headerSeen_) throw UsageError(source_ + ": no header 't,y' and no data");
    CurveData data{source_, t_.take(source_, lines), {}, {}};
    data.y = y_.take(source_, lines);
    data.sigma = sigma_.take(source_, lines);
    return data;
  }

 private:
  std::string where(int number) const { return source_ + " line " + std::to_string(number); }

  double value(int number, const char* name, std::string_view field) const {
    field = trimBlanks(field);
    const ParsedNumber parsed = parseDecimal(field);
    if (parsed.problem != NumberProblem::none) {
      throw UsageError(where(number) + ": " + name + " " + inputText(field) + " " + numberProblemText(parsed.problem));
    }
    return parsed.value;
  }

  const std::string& source_;
  bool headerSeen_ = false;
  bool weighted_ = false;
  NumberColumn t_, y_, sigma_;
};

}  // namespace

CurveData parseCurveData(std::string_view content, const std::string& source) {
  CurveDataParser parser(source);
  const int lines = splitTextLines(content, source, [&](int number, std::string_view text) { parser.line(number, text); });
  return parser.finish(lines);
}

CurveData readCurveData(const std::string& path, std::istream& standardInput) {
  const std::string source = sourceName(path);
  CurveDataParser parser(source);
  const int lines =
      readTextLines(path, standardInput, [&](int number, std::string_view text) { parser.line(number, text); });
  return parser.finish(lines);
}

CurveData builtinCurveData(const std::string& file) {
  const auto text = builtinData(file);
  if (!text) throw std::logic_error("no built-in data " + file);
  return parseCurveData(*text, "built-in data/" + file);
}

}  // namespace modelhost
