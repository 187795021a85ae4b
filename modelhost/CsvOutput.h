// CSV rows of numbers for standard output, formatted in blocks so that
// output of any length needs only a bounded buffer, and every block's write
// checked.
#pragma once

#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>

namespace modelhost {

class CsvWriter {
 public:
  explicit CsvWriter(std::ostream& out, std::string_view header);
  CsvWriter(const CsvWriter&) = delete;
  CsvWriter& operator=(const CsvWriter&) = delete;

  // Each number in shortest round-trip form, separated by commas, written
  // into the block's buffer without allocating.
  void row(std::initializer_list<double> values);
  // Writes what is buffered; throws OutputError when a write fails.
  void finish();

 private:
  std::ostream& out_;
  std::string buffer_;
};

}  // namespace modelhost
