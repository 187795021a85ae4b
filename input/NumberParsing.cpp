#include "input/NumberParsing.h"

#include <charconv>
#include <cmath>

namespace input {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The text without the blanks around it and its one optional '+', which
// from_chars does not take; nothing when a second sign follows ("+-5"
// would otherwise be read as -5).
std::optional<std::string_view> withoutPlus(std::string_view text) {
  text = trimBlanks(text);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  return text;
}

// For decimal text that from_chars found out of range: whether it lies
// nearer 0 than every double rather than beyond them. The power of ten of
// its first nonzero digit tells, since every nonzero double lies between
// 1e-324 and 1e309.
bool belowTheDoubles(std::string_view text) {
  std::size_t k = text.empty() || text.front() != '-' ? 0 : 1;
  long long integerDigits = 0;
  long long power = 0;
  bool found = false;
  for (; k < text.size() && isDigit(text[k]); ++k, ++integerDigits) {
    if (!found && text[k] != '0') found = true, power = -integerDigits;
  }
  if (found) power += integerDigits - 1;
  if (k < text.size() && text[k] == '.') {
    ++k;
    for (long long place = 1; k < text.size() && isDigit(text[k]); ++k, ++place) {
      if (!found && text[k] != '0') found = true, power = -place;
    }
  }
  long long exponent = 0;
  if (k < text.size() && (text[k] == 'e' || text[k] == 'E')) {
    ++k;
    const bool negative = k < text.size() && text[k] == '-';
    if (k < text.size() && (text[k] == '-' || text[k] == '+')) ++k;
    for (; k < text.size() && isDigit(text[k]); ++k) {
      if (exponent < 1000000000) exponent = exponent * 10 + (text[k] - '0');
    }
    if (negative) exponent = -exponent;
  }
  return power + exponent < 0;
}

}  // namespace

ParsedNumber parseDecimal(std::string_view text) {
  const auto digits = withoutPlus(text);
  if (!digits) return {0, NumberProblem::notANumber};
  double value = 0;
  const char* end = digits->data() + digits->size();
  const auto [stop, error] = std::from_chars(digits->data(), end, value, std::chars_format::general);
  if (stop != end) return {0, NumberProblem::notANumber};
  if (error == std::errc::result_out_of_range) {
    return {0, belowTheDoubles(*digits) ? NumberProblem::underflows : NumberProblem::overflows};
  }
  // from_chars also reads "inf" and "nan".
  if (error != std::errc() || !std::isfinite(value)) return {0, NumberProblem::notANumber};
  return {value, NumberProblem::none};
}

std::string numberProblemText(NumberProblem problem) {
  switch (problem) {
    case NumberProblem::none: return "is a number";
    case NumberProblem::notANumber: break;
    case NumberProblem::overflows: return "overflows: it is beyond the largest double, 1.8e308";
    case NumberProblem::underflows:
      return "underflows: it is not 0 but nearer 0 than the smallest double, 4.9e-324";
  }
  return "is not a finite number";
}

std::optional<long long> parseInteger(std::string_view text, long long minimum, long long maximum) {
  const auto digits = withoutPlus(text);
  if (!digits) return std::nullopt;
  long long value = 0;
  const char* end = digits->data() + digits->size();
  const auto [stop, error] = std::from_chars(digits->data(), end, value, 10);
  if (error != std::errc() || stop != end || value < minimum || value > maximum) return std::nullopt;
  return value;
}

std::vector<std::string_view> splitFields(std::string_view text, char separator) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t next = text.find(separator, start);
    fields.push_back(text.substr(start, next == std::string_view::npos ? next : next - start));
    if (next == std::string_view::npos) return fields;
    start = next + 1;
  }
}

std::string_view trimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace input
