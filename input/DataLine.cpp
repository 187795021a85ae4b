#include "input/DataLine.h"

#include "input/NumberParsing.h"

namespace input {

Separator findSeparator(std::string_view line, bool decimalComma) {
  if (line.find('\t') != std::string_view::npos) return Separator::tab;
  if (line.find(';') != std::string_view::npos) return Separator::semicolon;
  const std::string_view text = trimBlanks(line);
  if (decimalComma && text.find(' ') != std::string_view::npos) return Separator::blanks;
  if (text.find(',') != std::string_view::npos) return Separator::comma;
  return Separator::blanks;
}

const char* separatorName(Separator separator) {
  switch (separator) {
    case Separator::comma: return "comma";
    case Separator::tab: return "tab";
    case Separator::semicolon: return "semicolon";
    case Separator::blanks: break;
  }
  return "blanks";
}

std::string_view unquoted(std::string_view field) {
  field = trimBlanks(field);
  if (field.size() >= 2 && field.front() == '"' && field.back() == '"') field = trimBlanks(field.substr(1, field.size() - 2));
  return field;
}

const std::vector<std::string_view>& FieldSplitter::split(std::string_view text) {
  fields_.clear();
  if (separator_ == Separator::blanks) {
    std::size_t at = 0;
    while (true) {
      const std::size_t start = text.find_first_not_of(" \t", at);
      if (start == std::string_view::npos) break;
      const std::size_t end = text.find_first_of(" \t", start);
      fields_.push_back(unquoted(text.substr(start, end == std::string_view::npos ? end : end - start)));
      if (end == std::string_view::npos) break;
      at = end;
    }
  } else {
    const char mark = separator_ == Separator::comma ? ',' : separator_ == Separator::tab ? '\t' : ';';
    std::size_t start = 0;
    while (true) {
      const std::size_t next = text.find(mark, start);
      fields_.push_back(unquoted(text.substr(start, next == std::string_view::npos ? next : next - start)));
      if (next == std::string_view::npos) break;
      start = next + 1;
    }
  }
  while (!fields_.empty() && fields_.back().empty()) fields_.pop_back();
  return fields_;
}

}  // namespace input
