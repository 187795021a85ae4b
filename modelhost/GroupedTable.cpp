#include "modelhost/GroupedTable.h"

#include "input/DataLine.h"
#include "input/DisplayText.h"
#include "input/InputError.h"

namespace modelhost {

int TableGroup::feed(const input::LineHandler& onLine) const {
  std::size_t begin = 0;
  int last = 0;
  for (const auto& [number, end] : lines) {
    onLine(number, std::string_view(text).substr(begin, end - begin));
    begin = end;
    last = number;
  }
  return last;
}

GroupedTable::GroupedTable(const std::string& path, std::istream& standardInput, const std::string& column,
                           bool decimalComma, std::function<bool(std::size_t)> wanted, std::size_t window)
    : column_(input::unquoted(column)),
      decimalComma_(decimalComma),
      source_(input::sourceName(path)),
      wanted_(std::move(wanted)),
      window_(window > 0 ? window : 1) {
  reader_ = std::thread([this, path, &standardInput] { read(path, standardInput); });
}

GroupedTable::~GroupedTable() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
  reader_.join();
}

std::optional<TableGroup> GroupedTable::take(std::size_t k) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return ready_.count(k) > 0 || (finished_ && k >= handed_); });
  const auto found = ready_.find(k);
  if (found == ready_.end()) {
    if (failure_) std::rethrow_exception(failure_);
    return std::nullopt;
  }
  TableGroup group = std::move(found->second);
  ready_.erase(found);
  changed_.notify_all();
  return group;
}

std::size_t GroupedTable::wantedCount() const {
  std::lock_guard lock(mutex_);
  return handed_;
}

void GroupedTable::read(const std::string& path, std::istream& standardInput) {
  std::exception_ptr failure;
  try {
    input::readTextLines(path, standardInput, [this](int number, std::string_view text) { line(number, text); });
    if (!separator_) {
      throw input::InputError(source_ + ": no header naming the group column " + input::inputText(column_) +
                              " and no data");
    }
    endRun();
  } catch (const Closed&) {
  } catch (...) {
    failure = std::current_exception();
  }
  std::lock_guard lock(mutex_);
  failure_ = failure;
  finished_ = true;
  changed_.notify_all();
}

void GroupedTable::line(int number, std::string_view text) {
  if (!input::isDataLine(text)) return;
  if (!separator_) {
    // The header, cut as the data's reader cuts it.
    separator_ = input::findSeparator(text, decimalComma_);
    splitter_.emplace(*separator_);
    const std::vector<std::string_view>& fields = splitter_->split(text);
    std::optional<std::size_t> found;
    for (std::size_t k = 0; k < fields.size(); ++k) {
      if (!input::sameHeaderName(fields[k], column_)) continue;
      if (found) {
        throw input::InputError(source_ + " line " + std::to_string(number) + ": the header " +
                                input::inputText(text) + " names the group column " + input::inputText(column_) +
                                " twice");
      }
      found = k;
    }
    if (!found) {
      throw input::InputError("--group " + input::inputText(column_) + ": " + source_ + " line " +
                              std::to_string(number) + ", the header " + input::inputText(text) +
                              ", has no such column");
    }
    groupField_ = *found;
    header_ = input::withoutField(text, *separator_, groupField_);
    headerNumber_ = number;
    return;
  }
  const std::vector<std::string_view>& fields = splitter_->split(text);
  const std::string_view value = groupField_ < fields.size() ? fields[groupField_] : std::string_view();
  if (!run_ || run_->name != value) {
    endRun();
    TableGroup group;
    group.index = runs_++;
    group.name = value;
    const auto before = ended_.find(group.name);
    if (before != ended_.end()) {
      // A group is one run of rows: rows of it after another group's are
      // most likely a table that was not sorted, and fitting them as a set
      // of their own would give two sets one name.
      group.error = source_ + " line " + std::to_string(number) + ": group " + input::inputText(group.name) +
                    " comes again after other groups (its rows before end at line " +
                    std::to_string(before->second) +
                    "); a group's rows must be together: sort the table by its group column";
    } else {
      group.text = header_;
      group.lines.emplace_back(headerNumber_, group.text.size());
    }
    keepRun_ = wanted_(group.index);
    run_ = std::move(group);
  }
  runEnd_ = number;
  if (keepRun_ && run_->error.empty()) {
    run_->text += input::withoutField(text, *separator_, groupField_);
    run_->lines.emplace_back(number, run_->text.size());
  }
}

void GroupedTable::endRun() {
  if (!run_) return;
  ended_[run_->name] = runEnd_;
  if (keepRun_) hand(std::move(*run_));
  run_.reset();
}

void GroupedTable::hand(TableGroup&& group) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return closing_ || ready_.size() < window_; });
  if (closing_) throw Closed{};
  ready_.emplace(handed_++, std::move(group));
  changed_.notify_all();
}

}  // namespace modelhost
