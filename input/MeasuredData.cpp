#include "input/MeasuredData.h"

#include "input/DisplayText.h"
#include "input/InputError.h"
#include "input/NumberParsing.h"
#include "input/TextInput.h"

namespace input {

namespace {

std::string joined(const std::vector<std::string>& names, const char* last = nullptr) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ",") + name;
  if (last) text += std::string(",") + last;
  return text;
}

// Takes the lines of a file one at a time: the first line that carries
// data is the header, every later one a point.
class MeasuredDataParser {
 public:
  MeasuredDataParser(const std::string& source, const std::vector<std::string>& names)
      : source_(source), names_(names), columns_(names.size()) {}

  void line(int number, std::string_view text) {
    if (!isDataLine(text)) return;
    const auto fields = splitFields(text, ',');
    if (!headerSeen_) {
      bool named = fields.size() >= names_.size();
      for (std::size_t c = 0; named && c < names_.size(); ++c) named = trimBlanks(fields[c]) == names_[c];
      weighted_ = named && fields.size() == names_.size() + 1 && trimBlanks(fields.back()) == "sigma";
      if (!named || (fields.size() != names_.size() && !weighted_)) {
        throw InputError(where(number) + ": expected the header '" + joined(names_) + "' or '" +
                         joined(names_, "sigma") + "', found " + inputText(text));
      }
      headerSeen_ = true;
      return;
    }
    const std::size_t count = names_.size() + (weighted_ ? 1 : 0);
    if (fields.size() != count) {
      throw InputError(where(number) + ": expected " + std::to_string(count) + " columns " +
                       (weighted_ ? joined(names_, "sigma") : joined(names_)) + ", found " +
                       std::to_string(fields.size()));
    }
    for (std::size_t c = 0; c < names_.size(); ++c) columns_[c].push(value(number, names_[c], fields[c]));
    if (weighted_) {
      const std::string_view field = trimBlanks(fields.back());
      const ParsedNumber sigma = parseDecimal(field);
      if (sigma.problem != NumberProblem::none || !(sigma.value > 0)) {
        throw InputError(where(number) + ": sigma " + inputText(field) + " is not a finite number above 0");
      }
      sigma_.push(sigma.value);
    }
  }

  MeasuredData finish(int lines) {
    if (!headerSeen_) throw InputError(source_ + ": no header '" + joined(names_) + "' and no data");
    MeasuredData data{source_, {}, {}};
    for (NumberColumn& column : columns_) data.columns.push_back(column.take(source_, lines));
    data.sigma = sigma_.take(source_, lines);
    return data;
  }

 private:
  std::string where(int number) const { return source_ + " line " + std::to_string(number); }

  double value(int number, const std::string& name, std::string_view field) const {
    field = trimBlanks(field);
    const ParsedNumber parsed = parseDecimal(field);
    if (parsed.problem != NumberProblem::none) {
      throw InputError(where(number) + ": " + name + " " + inputText(field) + " " + numberProblemText(parsed.problem));
    }
    return parsed.value;
  }

  const std::string& source_;
  const std::vector<std::string>& names_;
  bool headerSeen_ = false;
  bool weighted_ = false;
  std::vector<NumberColumn> columns_;
  NumberColumn sigma_;
};

}  // namespace

MeasuredData parseMeasuredData(std::string_view content, const std::string& source,
                               const std::vector<std::string>& names) {
  MeasuredDataParser parser(source, names);
  const int lines = splitTextLines(content, source, [&](int number, std::string_view text) { parser.line(number, text); });
  return parser.finish(lines);
}

MeasuredData readMeasuredData(const std::string& path, std::istream& standardInput,
                              const std::vector<std::string>& names) {
  const std::string source = sourceName(path);
  MeasuredDataParser parser(source, names);
  const int lines =
      readTextLines(path, standardInput, [&](int number, std::string_view text) { parser.line(number, text); });
  return parser.finish(lines);
}

}  // namespace input
