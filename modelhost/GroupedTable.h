// batch --group's long table: one file (or standard input) whose column
// NAME says which set each row belongs to, read as a stream on a thread of
// its own and handed out one group at a time, in order, so that what is in
// memory is a bounded window of groups, never the table.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <istream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "input/DataLine.h"
#include "input/TextInput.h"

namespace modelhost {

// One run of rows of the same group, with the header, both without the
// group column: the lines a file of the group's own would hold.
struct TableGroup {
  std::size_t index = 0;  // the runs of rows counted from 0 in the table's order
  std::string name;       // the group column's value, as text
  std::string error;      // not empty: the rows are not fitted, this says why
  std::string text;       // the lines, one after the other
  std::vector<std::pair<int, std::size_t>> lines;  // each line's number in the table and where it ends in text

  // Hands the lines to a reader (input's LineFeed); returns the last one's number.
  int feed(const input::LineHandler& onLine) const;
};

class GroupedTable {
 public:
  // wanted(index) says whether a group is fitted by this run (--shard,
  // --resume); the others are read past without being kept. It is called on
  // the reading thread, in the order of the groups. At most window groups
  // wait to be taken.
  GroupedTable(const std::string& path, std::istream& standardInput, const std::string& column, bool decimalComma,
               std::function<bool(std::size_t)> wanted, std::size_t window);
  ~GroupedTable();  // stops the reading where it is
  GroupedTable(const GroupedTable&) = delete;
  GroupedTable& operator=(const GroupedTable&) = delete;

  // The k-th wanted group, k counted from 0; each k is asked for once, by
  // any thread, in any order. Nothing past the last. Throws what made the
  // table unreadable (input::InputError), once the groups before are taken.
  std::optional<TableGroup> take(std::size_t k);

  // The wanted groups read so far.
  std::size_t wantedCount() const;

 private:
  struct Closed {};
  void read(const std::string& path, std::istream& standardInput);
  void line(int number, std::string_view text);
  void endRun();
  void hand(TableGroup&& group);

  const std::string column_;
  const bool decimalComma_;
  const std::string source_;
  const std::function<bool(std::size_t)> wanted_;
  const std::size_t window_;

  // The reading thread's own.
  std::optional<input::Separator> separator_;  // found on the header
  std::optional<input::FieldSplitter> splitter_;
  std::size_t groupField_ = 0;
  int headerNumber_ = 0;
  std::string header_;                 // without the group column
  std::optional<TableGroup> run_;      // the run of rows being read
  bool keepRun_ = false;               // whether run_'s rows are kept
  int runEnd_ = 0;                     // the last line of run_
  std::map<std::string, int> ended_;  // each group seen: the last line of its run
  std::size_t runs_ = 0;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::size_t, TableGroup> ready_;  // by their number among the wanted
  std::size_t handed_ = 0;                   // wanted groups read
  bool finished_ = false;
  bool closing_ = false;
  std::exception_ptr failure_;
  std::thread reader_;
};

}  // namespace modelhost
