// The libFuzzer target of the data readers: bytes read as a data file with
// fuzzed --columns, --no-header and --decimal-comma. A file either is
// refused with InputError or gives columns of one length, finite, sigma
// above 0; and what it gave, written out again in a fuzzed form (separator,
// decimal mark, quotes, case, column order, extra and trailing empty
// columns, line ends), reads back to the same doubles, bit for bit.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "input/DisplayText.h"
#include "input/InputError.h"
#include "input/MeasuredData.h"

namespace {

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

void checkShown(const std::string& message) {
  const std::string shown = input::printable(message, 400);
  for (unsigned char c : shown) {
    if (c < 0x20 || c == 0x7f) fail("a control character in a shown message: " + shown);
  }
}

// The data written as the form says, and the choices that read it.
struct Written {
  std::string text;
  input::DataChoices choices;
};

Written writeOut(const input::MeasuredData& data, const std::vector<std::string>& names, FuzzedDataProvider& form) {
  const bool weighted = !data.sigma.empty();
  std::vector<const std::vector<double>*> columns;
  std::vector<std::string> quantities = names;
  for (const auto& column : data.columns) columns.push_back(&column);
  if (weighted) columns.push_back(&data.sigma), quantities.push_back("sigma");
  // A rotation of the columns and an extra column in front, so that
  // positions and names both move.
  const std::size_t shift = form.ConsumeIntegralInRange<std::size_t>(0, columns.size() - 1);
  const bool extra = form.ConsumeBool();
  const int separatorKind = form.ConsumeIntegralInRange(0, 3);
  const bool decimalComma = separatorKind != 0 && form.ConsumeBool();
  const char separator = ",\t; "[separatorKind];
  const bool header = form.ConsumeBool();
  const bool byPosition = !header || form.ConsumeBool();
  const bool quoted = form.ConsumeBool(), upper = form.ConsumeBool();
  const bool trailing = separatorKind != 3 && form.ConsumeBool();
  const char* lineEnd = form.PickValueInArray({"\n", "\r\n", "\r"});

  Written written;
  std::vector<std::size_t> order;
  for (std::size_t k = 0; k < columns.size(); ++k) order.push_back((k + shift) % columns.size());
  const auto row = [&](const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t k = 0; k < fields.size(); ++k) line += (k ? std::string(1, separator) : "") + fields[k];
    if (trailing) line += separator;
    written.text += line + lineEnd;
  };
  if (header) {
    std::vector<std::string> fields;
    if (extra) fields.push_back(quoted ? "\"note\"" : "note");
    for (std::size_t k : order) {
      std::string name = quantities[k];
      if (upper) for (char& c : name) c = static_cast<char>(c - 'a' + 'A');
      fields.push_back(quoted ? "\"" + name + "\"" : name);
    }
    row(fields);
  }
  if (byPosition || extra) {
    for (std::size_t p = 0; p < order.size(); ++p) {
      if (!written.choices.columns.empty()) written.choices.columns += ",";
      written.choices.columns += quantities[order[p]] + "=" +
                                 (byPosition ? std::to_string(p + 1 + (extra ? 1 : 0)) : quantities[order[p]]);
    }
  }
  written.choices.decimalComma = decimalComma;
  // Without it the first line, "x ...", would be a header.
  written.choices.noHeader = !header;
  char number[64];
  for (std::size_t i = 0; i < columns.front()->size(); ++i) {
    std::vector<std::string> fields;
    if (extra) fields.push_back("x");
    for (std::size_t k : order) {
      std::snprintf(number, sizeof number, "%.17g", (*columns[k])[i]);
      std::string field = number;
      if (decimalComma) for (char& c : field) c = c == '.' ? ',' : c;
      fields.push_back(field);
    }
    row(fields);
  }
  return written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider provider(bytes, size);
  const bool surface = provider.ConsumeBool();
  const std::vector<std::string> names = surface ? std::vector<std::string>{"x", "y", "z"}
                                                 : std::vector<std::string>{"t", "y"};
  input::DataChoices choices;
  choices.noHeader = provider.ConsumeBool();
  choices.decimalComma = provider.ConsumeBool();
  choices.columns = provider.ConsumeRandomLengthString(24);
  const std::size_t formBytes = provider.ConsumeIntegralInRange<std::size_t>(0, 16);
  const std::vector<std::uint8_t> formSeed = provider.ConsumeBytes<std::uint8_t>(formBytes);
  const std::string content = provider.ConsumeRemainingBytesAsString();

  input::MeasuredData data;
  try {
    data = input::parseMeasuredData(content, "fuzz", names, choices);
  } catch (const input::InputError& error) {
    checkShown(error.what());
    return 0;
  }
  const std::size_t points = data.columns.front().size();
  for (const auto& column : data.columns) {
    if (column.size() != points) fail("columns of different lengths");
    for (double value : column) {
      if (!std::isfinite(value)) fail("a value that is not finite");
    }
  }
  if (!data.sigma.empty() && data.sigma.size() != points) fail("sigma of another length");
  for (double sigma : data.sigma) {
    if (!(sigma > 0) || !std::isfinite(sigma)) fail("a sigma not finite and above 0");
  }
  if (points == 0) return 0;

  FuzzedDataProvider form(formSeed.data(), formSeed.size());
  const Written written = writeOut(data, names, form);
  input::MeasuredData again;
  try {
    again = input::parseMeasuredData(written.text, "again", names, written.choices);
  } catch (const input::InputError& error) {
    fail(std::string("the data written out again were refused: ") + error.what() + "\n--columns " +
         written.choices.columns + "\n" + written.text.substr(0, 400));
  }
  if (again.columns != data.columns || again.sigma != data.sigma) {
    fail("the data written out again read back otherwise (--columns " + written.choices.columns + ")\n" +
         written.text.substr(0, 400));
  }
  return 0;
}
