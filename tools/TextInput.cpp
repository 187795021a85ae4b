/*
 * Reads a text file into numbered lines and filters out those without data. readTextLines checks
 * and loads the file, then leaves the splitting to splitTextLines, which also serves text in
 * memory; dataLines is a separate step on the result.
 */
#include "tools/TextInput.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tools/UsageError.h"

namespace modelhost {

std::vector<TextLine> readTextLines(const std::string& path) {
  // Only regular files: a FIFO or a device such as /dev/zero would never
  // end. And a cap on the size, well above any data set this tool fits.
  constexpr std::uintmax_t kMaxBytes = std::uintmax_t{256} << 20;
  std::error_code error;
  // status follows symbolic links, so a link to a regular file is accepted.
  const auto status = std::filesystem::status(path, error);
  if (error || !std::filesystem::exists(status)) throw UsageError("cannot read '" + path + "': no such file");
  if (std::filesystem::is_directory(status)) {
    throw UsageError("'" + path + "' is a directory, not a file");
  }
  if (!std::filesystem::is_regular_file(status)) throw UsageError("'" + path + "' is not a regular file");
  const auto size = std::filesystem::file_size(path, error);
  // A failed size query is not reported here; opening the file decides instead.
  if (!error && size > kMaxBytes) {
    throw UsageError("'" + path + "' is larger than " + std::to_string(kMaxBytes >> 20) + " MB");
  }
  // Binary mode delivers the bytes unchanged on every platform; splitTextLines removes the \r
  // itself.
  std::ifstream file(path, std::ios::binary);
  if (!file) throw UsageError("cannot read '" + path + "'");
  const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) throw UsageError("cannot read '" + path + "'");
  return splitTextLines(content, "'" + path + "'");
}

std::vector<TextLine> splitTextLines(std::string_view content, const std::string& source) {
  std::vector<TextLine> lines;
  std::size_t start = 0;
  int number = 1;
  // "a\n\nb\n" gives 1 "a", 2 "" and 3 "b": empty lines are kept and counted, but a final line end
  // adds no further line. Empty content gives no lines.
  while (start < content.size()) {
    std::size_t end = content.find('\n', start);
    if (end == std::string_view::npos) end = content.size();
    std::string text(content.substr(start, end - start));
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (text.find('\0') != std::string::npos) {
      throw UsageError(source + " line " + std::to_string(number) + ": not a text file");
    }
    lines.push_back({number, std::move(text)});
    start = end + 1;
    ++number;
  }
  return lines;
}

// Kept lines retain their original numbers, so later messages still match the file. Blanks before
// '#' are skipped, so an indented comment is dropped too.
std::vector<TextLine> dataLines(const std::vector<TextLine>& lines) {
  std::vector<TextLine> kept;
  for (const TextLine& line : lines) {
    const auto first = line.text.find_first_not_of(" \t");
    if (first == std::string::npos || line.text[first] == '#') continue;
    kept.push_back(line);
  }
  return kept;
}

}  // namespace modelhost
