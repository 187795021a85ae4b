// The abscissae and grids the subcommands that call the module take, as
// eval, grid and trace read them.
#include "modelhost/CallOptions.h"

#include <cmath>

#include "host/SurfaceGrid.h"
#include "input/NumberParsing.h"
#include "input/TextInput.h"
#include "modelhost/UsageError.h"

namespace modelhost {

std::vector<double> listAbscissae(const std::string& list) {
  std::vector<double> t;
  for (std::string_view field : input::splitFields(list, ',')) {
    // Blanks around a value are ignored, as in files.
    field = input::trimBlanks(field);
    const input::ParsedNumber number = input::parseDecimal(field);
    if (number.problem != input::NumberProblem::none) {
      throw UsageError("--t: " + input::inputText(field) + " " + input::numberProblemText(number.problem));
    }
    t.push_back(number.value);
  }
  return t;
}

// One abscissa per line, blanks around it ignored; blank lines, '#'
// comments and a header "t" skipped.
std::vector<double> fileAbscissae(const std::string& path, std::istream& in) {
  const std::string source = input::sourceName(path);
  input::NumberColumn t;
  bool first = true;
  const int lines = input::readTextLines(path, in, [&](int number, std::string_view text) {
    if (!input::isDataLine(text)) return;
    text = input::trimBlanks(text);
    const bool header = first && text == "t";
    first = false;
    if (header) return;
    const input::ParsedNumber value = input::parseDecimal(text);
    if (value.problem != input::NumberProblem::none) {
      throw UsageError(source + " line " + std::to_string(number) + ": " + input::inputText(text) + " " +
                       input::numberProblemText(value.problem));
    }
    t.push(value.value);
  });
  if (t.empty()) throw UsageError(source + " holds no abscissae");
  return t.take(source, lines);
}

std::int32_t parseCount(const std::string& option, const std::string& text) {
  const auto value = input::parseInteger(text, 1, kMaxGridPoints);
  if (!value) {
    throw UsageError(option + ": " + input::inputText(text) + " is not a whole number from 1 to " +
                     std::to_string(kMaxGridPoints));
  }
  return static_cast<std::int32_t>(*value);
}

std::pair<double, double> parseRange(const std::string& option, const std::string& text) {
  const auto fields = input::splitFields(text, ':');
  if (fields.size() == 2) {
    const input::ParsedNumber start = input::parseDecimal(fields[0]);
    const input::ParsedNumber end = input::parseDecimal(fields[1]);
    if (start.problem == input::NumberProblem::none && end.problem == input::NumberProblem::none) {
      return {start.value, end.value};
    }
    // A number out of a double's range is told as such.
    for (const auto& [field, number] : {std::pair{fields[0], start}, std::pair{fields[1], end}}) {
      if (number.problem == input::NumberProblem::overflows || number.problem == input::NumberProblem::underflows) {
        throw UsageError(option + ": " + input::inputText(text) + ": " + input::inputText(field) + " " +
                         input::numberProblemText(number.problem));
      }
    }
  }
  throw UsageError(option + ": " + input::inputText(text) + " is not START:END with two finite numbers");
}

// Every coordinate i·step + start must be a finite double. The coordinates
// lie between the first and the last, so a finite step and finite ends
// are enough. And the step must be a normal double (or 0, for a range
// that starts where it ends): one that underflows to 0 or to a subnormal
// has lost its digits, and the axis ends far from its end.
void checkAxis(const std::string& option, const std::string& text, std::int32_t n, double start,
               double end) {
  if (n < 2) return;
  const double step = (end - start) / static_cast<double>(n - 1);
  if (!std::isfinite(step) || !std::isfinite(host::axisValue(n - 1, n, start, end))) {
    throw UsageError(option + ": " + input::inputText(text) + " spans more than a double can hold");
  }
  if (end != start && !std::isnormal(step)) {
    throw UsageError(option + ": " + input::inputText(text) + " is too narrow for " + std::to_string(n) +
                     " points: the step between them is below the smallest normal double");
  }
}

}  // namespace modelhost
