// Reading the text files the tool is given, line by line, with errors that
// name the file, the line and the real cause. A file is never held whole:
// what stays in memory is what the caller keeps of each line.
#pragma once

#include <deque>
#include <functional>
#include <istream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace input {

// The name "-" stands for standard input.
inline constexpr std::string_view kStandardInput = "-";

// How messages name what path refers to: "standard input" or the quoted
// file name.
std::string sourceName(const std::string& path);

// Called for each line with its number (counted from 1) and its text,
// without the line end (\n, \r\n, or \r alone in a file whose first line
// ends so) and, on line 1, without a UTF-8 byte-order mark. The text is
// valid during the call only.
using LineHandler = std::function<void(int number, std::string_view text)>;

// Memory ran out while a file was read: a failure of the run, not bad
// input. The message names the file and how many lines had been read.
class InputMemoryError : public std::runtime_error {
 public:
  InputMemoryError(const std::string& source, long long lines);
};

// The lines of a text file (or of standardInput for "-"), in order; returns
// how many there were. Throws InputError when it cannot be read (saying
// why, also when a read fails after it was opened), is not a regular file,
// is larger than 256 MB, or holds a NUL; InputMemoryError when memory runs
// out, in the reading or in onLine. Exceptions from onLine pass through.
int readTextLines(const std::string& path, std::istream& standardInput, const LineHandler& onLine);

// The same for text already in memory; source names it in messages.
int splitTextLines(std::string_view content, const std::string& source, const LineHandler& onLine);

// Whether a line carries data: it is neither blank nor a '#' comment.
bool isDataLine(std::string_view text);

// Numbers gathered one at a time while a file is read, in blocks, so that
// growing never copies them all (nor needs room for two copies); handed
// over as one vector at the end, each block freed as it is copied, so the
// numbers take 8 bytes each and a block at the peak.
class NumberColumn {
 public:
  void push(double value) { values_.push_back(value); }
  std::size_t size() const { return values_.size(); }
  bool empty() const { return values_.empty(); }
  // The numbers, moved out; throws InputMemoryError naming source and lines
  // when there is no room for them in one piece.
  std::vector<double> take(const std::string& source, int lines);

 private:
  std::deque<double> values_;
};

}  // namespace input
