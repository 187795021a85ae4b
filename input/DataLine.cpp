#include "input/DataLine.h"

#include <algorithm>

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

bool sameHeaderName(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (lower(a[k]) != lower(b[k])) return false;
  }
  return true;
}

std::string withoutField(std::string_view text, Separator separator, std::size_t field) {
  // Where the field begins, where the field after it begins (npos when it
  // is the last), and where the field before it ends.
  std::size_t begin = 0, after = std::string_view::npos, prior = 0;
  if (separator == Separator::blanks) {
    constexpr const char* kBlanks = " \t";
    std::size_t at = 0;
    for (std::size_t k = 0;; ++k) {
      const std::size_t start = text.find_first_not_of(kBlanks, at);
      if (start == std::string_view::npos) return std::string(text);  // no such field
      const std::size_t stop = std::min(text.find_first_of(kBlanks, start), text.size());
      if (k == field) {
        begin = start;
        after = text.find_first_not_of(kBlanks, stop);
        break;
      }
      prior = stop;
      at = stop;
    }
  } else {
    const char mark = separator == Separator::comma ? ',' : separator == Separator::tab ? '\t' : ';';
    for (std::size_t k = 0;; ++k) {
      const std::size_t next = text.find(mark, begin);
      if (k == field) {
        if (next != std::string_view::npos) after = next + 1;
        break;
      }
      if (next == std::string_view::npos) return std::string(text);  // no such field
      prior = next;
      begin = next + 1;
    }
  }
  std::string rest(text.substr(0, after == std::string_view::npos ? (field == 0 ? begin : prior) : begin));
  if (after != std::string_view::npos) rest += text.substr(after);
  return rest;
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
