#include "modelhost/TextInput.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "modelhost/FilePath.h"
#include "modelhost/UsageError.h"

namespace modelhost {

namespace {

// Well above any data set this tool fits, and a bound on what one input
// can make it hold in memory.
constexpr std::size_t kMaxBytes = std::size_t{256} << 20;

std::string tooLarge(const std::string& source) {
  return source + " is larger than " + std::to_string(kMaxBytes >> 20) + " MB";
}

std::string readStream(std::istream& in, const std::string& source) {
  std::string content;
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    content.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (content.size() > kMaxBytes) throw UsageError(tooLarge(source));
  }
  if (in.bad()) throw UsageError("cannot read " + source);
  return content;
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string readFile(const std::string& path, const std::string& source) {
  const std::filesystem::path file = filePath(path);
  // Only regular files: a FIFO or a device such as /dev/zero would never
  // end (and opening a FIFO would wait for a writer).
  std::error_code error;
  const auto status = std::filesystem::status(file, error);
  if (error) throw UsageError("cannot read " + source + ": " + errnoText(error.value()));
  if (std::filesystem::is_directory(status)) throw UsageError(source + " is a directory, not a file");
  if (!std::filesystem::is_regular_file(status)) throw UsageError(source + " is not a regular file");
  errno = 0;
#if defined(_WIN32)
  std::unique_ptr<std::FILE, FileCloser> stream(_wfopen(file.c_str(), L"rb"));
#else
  std::unique_ptr<std::FILE, FileCloser> stream(std::fopen(file.c_str(), "rb"));
#endif
  if (!stream) throw UsageError("cannot read " + source + ": " + errnoText(errno ? errno : EIO));
  std::string content;
  char buffer[1 << 16];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, stream.get())) > 0) {
    content.append(buffer, got);
    if (content.size() > kMaxBytes) throw UsageError(tooLarge(source));
  }
  if (std::ferror(stream.get())) {
    throw UsageError("cannot read " + source + ": " + errnoText(errno ? errno : EIO));
  }
  return content;
}

}  // namespace

std::string sourceName(const std::string& path) {
  return path == kStandardInput ? std::string("standard input") : pathText(path);
}

std::vector<TextLine> readTextLines(const std::string& path, std::istream& standardInput) {
  const std::string source = sourceName(path);
  const std::string content =
      path == kStandardInput ? readStream(standardInput, source) : readFile(path, source);
  return splitTextLines(content, source);
}

std::vector<TextLine> splitTextLines(std::string_view content, const std::string& source) {
  // Spreadsheets write a byte-order mark before UTF-8 text.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (content.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    content.remove_prefix(kByteOrderMark.size());
  }
  std::vector<TextLine> lines;
  std::size_t start = 0;
  int number = 1;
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
