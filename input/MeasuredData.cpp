#include "input/MeasuredData.h"

#include <algorithm>
#include <optional>

#include "input/DataLine.h"
#include "input/DisplayText.h"
#include "input/InputError.h"
#include "input/NumberParsing.h"
#include "input/TextInput.h"

namespace input {

namespace {

constexpr const char* kSigma = "sigma";

std::string joined(const std::vector<std::string>& names, const char* last = nullptr) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ",") + name;
  if (last) text += std::string(",") + last;
  return text;
}

// Digits, one ',' and digits, as a spreadsheet set to a European locale
// writes a number: read with its ',' as a point it would be one.
bool looksLikeDecimalComma(std::string_view field, std::string& scratch) {
  const auto comma = field.find(',');
  if (comma == std::string_view::npos || field.find(',', comma + 1) != std::string_view::npos) return false;
  if (comma == 0 || comma + 1 == field.size()) return false;
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (!digit(field[comma - 1]) || !digit(field[comma + 1])) return false;
  scratch.assign(field);
  scratch[comma] = '.';
  return parseDecimal(scratch).problem != NumberProblem::notANumber;
}

const char* kDecimalCommaAdvice =
    " looks like a decimal comma; use a decimal point, or a ';' file is read with ',' as decimal comma with "
    "--decimal-comma";

// Takes the lines of a file one at a time. The first line that carries
// data fixes the separator and, unless it is numbers read by position, is
// the header; every later one is a point.
class MeasuredDataParser {
 public:
  MeasuredDataParser(const std::string& source, const std::vector<std::string>& names, const DataChoices& choices)
      : source_(source), names_(names), choices_(choices), columns_(names.size()) {
    quantities_ = names_;
    quantities_.push_back(kSigma);
    picks_ = parseColumnPicks(choices_.columns, quantities_);
  }

  void line(int number, std::string_view text) {
    if (!isDataLine(text)) return;
    if (!splitter_) {
      if (start(number, text)) return;
    }
    point(number, splitter_->split(text));
  }

  MeasuredData finish(int lines, ColumnsRead* read) {
    if (!splitter_) {
      throw InputError(source_ + ": no header '" + joined(names_) + "' and no data");
    }
    MeasuredData data{source_, {}, {}};
    for (NumberColumn& column : columns_) data.columns.push_back(column.take(source_, lines));
    data.sigma = sigma_.take(source_, lines);
    if (read) *read = read_;
    return data;
  }

 private:
  std::string where(int number) const { return source_ + " line " + std::to_string(number); }

  bool numbersOnly(const std::vector<std::string_view>& fields) {
    if (fields.empty()) return false;
    for (std::string_view field : fields) {
      if (parseNumber(field).problem != NumberProblem::none) return false;
    }
    return true;
  }

  // The field as a number in the file's decimal mark: with --decimal-comma
  // its ',' read as a point, and a point in it no number.
  ParsedNumber parseNumber(std::string_view field) {
    if (!choices_.decimalComma) return parseDecimal(field);
    if (field.find('.') != std::string_view::npos) return {0, NumberProblem::notANumber};
    scratch_.assign(field);
    std::replace(scratch_.begin(), scratch_.end(), ',', '.');
    return parseDecimal(scratch_);
  }

  // Returns whether the line was a header.
  bool start(int number, std::string_view text) {
    const Separator separator = findSeparator(text, choices_.decimalComma);
    if (choices_.decimalComma && separator == Separator::comma) {
      throw InputError(where(number) + ": --decimal-comma reads files whose columns ';' (or tabs or blanks) "
                       "separate, and this one is separated by ','");
    }
    splitter_.emplace(separator);
    read_.separator = separatorName(separator);
    read_.decimalComma = choices_.decimalComma;
    const std::vector<std::string_view>& fields = splitter_->split(text);
    const bool byPosition =
        choices_.noHeader ||
        (!picks_.empty() && std::all_of(picks_.begin(), picks_.end(), [](const ColumnPick& p) { return p.position > 0; }));
    const bool header = !choices_.noHeader && !numbersOnly(fields);
    if (!header && !byPosition) {
      throw InputError(where(number) + ": " + inputText(text) + " is numbers, not a header naming the columns " +
                       joined(names_) + "[,sigma]; to read the columns by position give --no-header (" +
                       joined(names_) + ", then sigma if there is one more) or --columns " + names_.front() +
                       "=1,...");
    }
    std::vector<std::string> headerNames;
    if (header) headerNames.assign(fields.begin(), fields.end());
    fieldCount_ = fields.size();
    pick(number, text, headerNames);
    return header;
  }

  // Which field holds each quantity: from --columns, else by the header's
  // names, else (no header and no --columns) in the quantities' order.
  void pick(int number, std::string_view text, const std::vector<std::string>& header) {
    const bool named = !header.empty();
    std::vector<int> index(quantities_.size(), -1);
    for (const ColumnPick& choice : picks_) {
      const auto q = static_cast<std::size_t>(
          std::find(quantities_.begin(), quantities_.end(), choice.quantity) - quantities_.begin());
      if (choice.position > 0) {
        if (static_cast<std::size_t>(choice.position) > fieldCount_) {
          throw InputError("--columns " + choice.quantity + "=" + std::to_string(choice.position) + ": " +
                           where(number) + " has " + std::to_string(fieldCount_) + " columns");
        }
        index[q] = choice.position - 1;
        continue;
      }
      if (!named) {
        throw InputError("--columns " + choice.quantity + "=" + inputText(choice.name) +
                         " names a column, but " + source_ + " is read without a header; give its position");
      }
      const auto found = std::find_if(header.begin(), header.end(), [&](const std::string& h) { return sameHeaderName(h, choice.name); });
      if (found == header.end()) {
        throw InputError("--columns " + choice.quantity + "=" + inputText(choice.name) + ": " + where(number) +
                         ", the header " + inputText(text) + ", has no such column");
      }
      index[q] = static_cast<int>(found - header.begin());
    }
    if (named) {
      for (std::size_t h = 0; h < header.size(); ++h) {
        const auto q = static_cast<std::size_t>(std::find_if(quantities_.begin(), quantities_.end(), [&](const std::string& n) {
                                                  return sameHeaderName(n, header[h]);
                                                }) -
                                                quantities_.begin());
        const bool known = q < quantities_.size();
        const bool picked = known && std::any_of(picks_.begin(), picks_.end(), [&](const ColumnPick& p) { return p.quantity == quantities_[q]; });
        if (known && !picked) {
          if (index[q] >= 0) {
            throw InputError(where(number) + ": the header " + inputText(text) + " names " + quantities_[q] + " twice");
          }
          index[q] = static_cast<int>(h);
        } else if (!known && picks_.empty() && !header[h].empty()) {
          throw InputError(where(number) + ": the header's column " + inputText(header[h]) + " is none of " +
                           joined(names_, kSigma) + "; name the columns so (any order, any case), or choose them with "
                           "--columns " + names_.front() + "=NAME,... (other columns are then left out)");
        }
      }
    } else if (picks_.empty()) {
      // --no-header alone: the quantities in their order, sigma if the line has one more field.
      if (fieldCount_ != names_.size() && fieldCount_ != names_.size() + 1) {
        throw InputError(where(number) + ": expected " + std::to_string(names_.size()) + " columns " + joined(names_) +
                         " or " + std::to_string(names_.size() + 1) + " columns " + joined(names_, kSigma) +
                         ", found " + std::to_string(fieldCount_) + "; choose them with --columns");
      }
      for (std::size_t q = 0; q < fieldCount_; ++q) index[q] = static_cast<int>(q);
    }
    for (std::size_t q = 0; q < names_.size(); ++q) {
      if (index[q] < 0) {
        throw InputError(where(number) + ": no column " + names_[q] + " in the header " + inputText(text) +
                         "; expected the header '" + joined(names_) + "' or '" + joined(names_, kSigma) +
                         "' (any order, any case), or --columns " + names_[q] + "=NAME or " + names_[q] + "=POSITION");
      }
    }
    for (std::size_t q = 0; q < quantities_.size(); ++q) {
      for (std::size_t r = 0; r < q; ++r) {
        if (index[q] >= 0 && index[q] == index[r]) {
          throw InputError("--columns: " + quantities_[r] + " and " + quantities_[q] + " are both column " +
                           std::to_string(index[q] + 1));
        }
      }
    }
    weighted_ = index.back() >= 0;
    index_.assign(index.begin(), index.end() - (weighted_ ? 0 : 1));
    neededCount_ = static_cast<std::size_t>(*std::max_element(index_.begin(), index_.end())) + 1;
    for (std::size_t q = 0; q < index_.size(); ++q) {
      read_.columns.push_back({quantities_[q], named ? header[static_cast<std::size_t>(index_[q])] : std::string(),
                               index_[q] + 1});
    }
  }

  void point(int number, const std::vector<std::string_view>& fields) {
    // Empty trailing fields are left off: a line may end before columns
    // that are not read, never before one that is, nor go past the header.
    if (fields.size() < neededCount_ || fields.size() > fieldCount_) throw fieldCountError(number, fields.size());
    for (std::size_t q = 0; q < names_.size(); ++q) {
      columns_[q].push(value(number, names_[q], fields[static_cast<std::size_t>(index_[q])]));
    }
    if (weighted_) {
      const std::string_view field = fields[static_cast<std::size_t>(index_.back())];
      const double sigma = value(number, kSigma, field);
      if (!(sigma > 0)) {
        throw InputError(where(number) + ": sigma " + inputText(field) + " is not a finite number above 0");
      }
      sigma_.push(sigma);
    }
  }

  // Names the quantities where the columns are theirs, in order, and says
  // what a decimal comma does to a comma-separated line.
  InputError fieldCountError(int number, std::size_t found) const {
    std::string message = where(number) + ": expected " + std::to_string(fieldCount_) + " columns";
    bool inOrder = read_.columns.size() == fieldCount_;
    for (std::size_t k = 0; inOrder && k < read_.columns.size(); ++k) {
      inOrder = read_.columns[k].position == static_cast<int>(k) + 1;
    }
    if (inOrder) {
      for (const ColumnRead& column : read_.columns) {
        message += &column == &read_.columns.front() ? ' ' : ',';
        message += column.quantity;
      }
    }
    message += ", found ";
    message += std::to_string(found);
    if (read_.separator == "comma" && found > fieldCount_) {
      message += "; a decimal comma splits a number in two: use a decimal point, or a ';' file is read with ',' "
                 "as decimal comma with --decimal-comma";
    }
    return InputError(message);
  }

  double value(int number, const std::string& name, std::string_view field) {
    if (choices_.decimalComma && field.find('.') != std::string_view::npos) {
      throw InputError(where(number) + ": " + name + " " + inputText(field) +
                       " has a decimal point, but --decimal-comma reads ',' as the decimal mark");
    }
    const ParsedNumber parsed = parseNumber(field);
    if (parsed.problem == NumberProblem::none) return parsed.value;
    if (!choices_.decimalComma && parsed.problem == NumberProblem::notANumber && looksLikeDecimalComma(field, scratch_)) {
      throw InputError(where(number) + ": " + inputText(field) + kDecimalCommaAdvice);
    }
    throw InputError(where(number) + ": " + name + " " + inputText(field) + " " + numberProblemText(parsed.problem));
  }

  const std::string& source_;
  const std::vector<std::string>& names_;
  const DataChoices& choices_;
  std::vector<std::string> quantities_;  // names_, then sigma
  std::vector<ColumnPick> picks_;
  std::optional<FieldSplitter> splitter_;  // set by the first line that carries data
  std::size_t fieldCount_ = 0;             // the first line's fields
  std::size_t neededCount_ = 0;            // enough fields to hold every column read
  std::vector<int> index_;                 // each quantity's field, sigma last if weighted
  bool weighted_ = false;
  std::string scratch_;  // a field rewritten with '.' for ','; its room kept from line to line
  ColumnsRead read_;
  std::vector<NumberColumn> columns_;
  NumberColumn sigma_;
};

}  // namespace

MeasuredData parseMeasuredData(std::string_view content, const std::string& source,
                               const std::vector<std::string>& names, const DataChoices& choices, ColumnsRead* read) {
  MeasuredDataParser parser(source, names, choices);
  const int lines = splitTextLines(content, source, [&](int number, std::string_view text) { parser.line(number, text); });
  return parser.finish(lines, read);
}

MeasuredData readMeasuredData(const std::string& path, std::istream& standardInput,
                              const std::vector<std::string>& names, const DataChoices& choices, ColumnsRead* read) {
  const std::string source = sourceName(path);
  MeasuredDataParser parser(source, names, choices);
  const int lines =
      readTextLines(path, standardInput, [&](int number, std::string_view text) { parser.line(number, text); });
  return parser.finish(lines, read);
}

MeasuredData feedMeasuredData(const LineFeed& feed, const std::string& source, const std::vector<std::string>& names,
                              const DataChoices& choices, ColumnsRead* read) {
  MeasuredDataParser parser(source, names, choices);
  const int lines = feed([&](int number, std::string_view text) { parser.line(number, text); });
  return parser.finish(lines, read);
}

}  // namespace input
