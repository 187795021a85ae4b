// Strict number parsing for everything a person types or a file holds: one
// decimal syntax for every numeric option and value, blanks around it
// allowed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace input {

// Why a text is not a number the tool takes.
enum class NumberProblem {
  none,
  notANumber,  // not decimal syntax: empty, hex, inf, nan, a second sign, text
  overflows,   // decimal, but beyond the largest double
  underflows,  // decimal and not zero, but nearer 0 than the smallest double
};

struct ParsedNumber {
  double value = 0;
  NumberProblem problem = NumberProblem::none;
};

// A decimal number, the whole text and nothing else but blanks (spaces and
// tabs) around it: an optional sign ('+' or '-', one of them), digits with
// an optional point, an optional exponent. No hex, no inf or nan, no blank
// inside. Subnormal values are numbers.
ParsedNumber parseDecimal(std::string_view text);

// What follows the quoted text in a message: "is not a finite number",
// "overflows: ...", "underflows: ...".
std::string numberProblemText(NumberProblem problem);

// A whole number in [minimum, maximum] in decimal digits, with an optional
// sign and blanks around it as parseDecimal takes them; a leading zero is
// no octal prefix.
std::optional<long long> parseInteger(std::string_view text, long long minimum, long long maximum);

// Splits on a separator, keeping empty fields.
std::vector<std::string_view> splitFields(std::string_view text, char separator);

// The text without blanks (spaces and tabs) at either end.
std::string_view trimBlanks(std::string_view text);

}  // namespace input
