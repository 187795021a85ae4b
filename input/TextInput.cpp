#include "input/TextInput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>

#include "input/DisplayText.h"
#include "input/FilePath.h"
#include "input/InputError.h"

namespace input {

namespace {

// Well above any data set this tool fits, and a bound on what one input
// can make it read.
constexpr std::size_t kMaxBytes = std::size_t{256} << 20;
constexpr std::size_t kChunkBytes = std::size_t{1} << 16;

// Cuts the bytes it is fed into lines and hands each to the handler. The
// first line end decides what ends every line: \n (with or without a \r
// before it), or a \r alone, as old Mac programs and some spreadsheets'
// "CSV (Macintosh)" write.
class LineSplitter {
 public:
  LineSplitter(const std::string& source, const LineHandler& onLine) : source_(source), onLine_(onLine) {}

  void feed(const char* data, std::size_t size) {
    bytes_ += size;
    if (bytes_ > kMaxBytes) {
      throw InputError(source_ + " is larger than " + std::to_string(kMaxBytes >> 20) + " MB");
    }
    const char* end = data + size;
    if (!lineEnd_ && !decideLineEnd(data, end)) {
      pending_.append(data, end);
      return;
    }
    while (data < end) {
      const char* lineEnd = static_cast<const char*>(std::memchr(data, lineEnd_, static_cast<std::size_t>(end - data)));
      if (!lineEnd) {
        pending_.append(data, end);
        return;
      }
      if (pending_.empty()) {
        emit(std::string_view(data, static_cast<std::size_t>(lineEnd - data)));
      } else {
        pending_.append(data, lineEnd);
        emit(pending_);
        pending_.clear();
      }
      data = lineEnd + 1;
    }
  }

  // The last line, if the text does not end with a line end; returns the
  // number of lines.
  int finish() {
    if (!pending_.empty()) emit(pending_);
    pending_.clear();
    return lines();
  }

  int lines() const { return next_ - 1; }

 private:
  // Whether the bytes so far tell the line end; sets lineEnd_ when they do.
  // Undecided, the bytes wait in pending_, which then holds no line end but
  // maybe a \r as its last byte.
  bool decideLineEnd(const char* data, const char* end) {
    if (!pending_.empty() && pending_.back() == '\r' && data < end) {
      lineEnd_ = *data == '\n' ? '\n' : '\r';
      if (lineEnd_ == '\r') {
        // That \r ended the pending line; emit takes it off.
        emit(pending_);
        pending_.clear();
      }
      return true;
    }
    for (const char* at = data; at < end; ++at) {
      if (*at == '\n') return lineEnd_ = '\n', true;
      if (*at == '\r' && at + 1 < end) return lineEnd_ = at[1] == '\n' ? '\n' : '\r', true;
    }
    return false;
  }


  void emit(std::string_view text) {
    // Spreadsheets write a byte-order mark before UTF-8 text.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (next_ == 1 && text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
      text.remove_prefix(kByteOrderMark.size());
    }
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    if (text.find('\0') != std::string_view::npos) {
      throw InputError(source_ + " line " + std::to_string(next_) + ": not a text file");
    }
    onLine_(next_, text);
    ++next_;
  }

  const std::string& source_;
  const LineHandler& onLine_;
  std::string pending_;  // the start of a line that goes on in the next chunk
  char lineEnd_ = 0;     // \n or \r once the first line end is seen
  std::size_t bytes_ = 0;
  int next_ = 1;
};

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

void readStream(std::istream& in, LineSplitter& splitter) {
  // The stream buffer itself, so that a read error it throws (as the
  // program's standard input does) is not turned into an end of input.
  std::streambuf* buffer = in.rdbuf();
  if (!buffer) return;
  char chunk[kChunkBytes];
  try {
    for (std::streamsize got; (got = buffer->sgetn(chunk, sizeof chunk)) > 0;) {
      splitter.feed(chunk, static_cast<std::size_t>(got));
    }
  } catch (const std::system_error& error) {
    throw InputError("cannot read standard input: " + errnoText(error.code().value()));
  }
}

void readFile(const std::string& path, const std::string& source, LineSplitter& splitter) {
  const std::filesystem::path file = filePath(path);
  // Only regular files: a FIFO or a device such as /dev/zero would never
  // end (and opening a FIFO would wait for a writer).
  std::error_code error;
  const auto status = std::filesystem::status(file, error);
  if (error) throw InputError("cannot read " + source + ": " + errnoText(error.value()));
  if (std::filesystem::is_directory(status)) throw InputError(source + " is a directory, not a file");
  if (std::filesystem::is_fifo(status)) {
    // What a shell's <(command) names: standard input reads a pipe.
    throw InputError(source + " is not a regular file; to read a pipe, give '-' and send it to standard input");
  }
  if (!std::filesystem::is_regular_file(status)) throw InputError(source + " is not a regular file");
  errno = 0;
#if defined(_WIN32)
  std::unique_ptr<std::FILE, FileCloser> stream(_wfopen(file.c_str(), L"rb"));
#else
  std::unique_ptr<std::FILE, FileCloser> stream(std::fopen(file.c_str(), "rb"));
#endif
  if (!stream) throw InputError("cannot read " + source + ": " + errnoText(errno ? errno : EIO));
  char chunk[kChunkBytes];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, stream.get())) > 0;) {
    splitter.feed(chunk, got);
  }
  // A read that fails after the file opened is an error, not its end.
  if (std::ferror(stream.get())) {
    throw InputError("cannot read " + source + ": " + errnoText(errno ? errno : EIO));
  }
}

std::string linesText(long long lines) { return std::to_string(lines) + (lines == 1 ? " line" : " lines"); }

}  // namespace

InputMemoryError::InputMemoryError(const std::string& source, long long lines)
    : std::runtime_error("out of memory reading " + source + " (" + linesText(lines) + ")") {}

std::string sourceName(const std::string& path) {
  return path == kStandardInput ? std::string("standard input") : pathText(path);
}

int readTextLines(const std::string& path, std::istream& standardInput, const LineHandler& onLine) {
  const std::string source = sourceName(path);
  LineSplitter splitter(source, onLine);
  try {
    if (path == kStandardInput) {
      readStream(standardInput, splitter);
    } else {
      readFile(path, source, splitter);
    }
    return splitter.finish();
  } catch (const std::bad_alloc&) {
    throw InputMemoryError(source, splitter.lines());
  }
}

int splitTextLines(std::string_view content, const std::string& source, const LineHandler& onLine) {
  LineSplitter splitter(source, onLine);
  try {
    splitter.feed(content.data(), content.size());
    return splitter.finish();
  } catch (const std::bad_alloc&) {
    throw InputMemoryError(source, splitter.lines());
  }
}

bool isDataLine(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  return first != std::string_view::npos && text[first] != '#';
}

std::vector<double> NumberColumn::take(const std::string& source, int lines) {
  try {
    // Moved over from the front, so each block of the deque is freed as
    // soon as it is copied: the peak is one copy of the numbers and a
    // block, not two copies.
    std::vector<double> values;
    values.reserve(values_.size());
    while (!values_.empty()) {
      values.push_back(values_.front());
      values_.pop_front();
    }
    values_.shrink_to_fit();
    return values;
  } catch (const std::bad_alloc&) {
    values_.clear();
    values_.shrink_to_fit();
    throw InputMemoryError(source, lines);
  }
}

}  // namespace input
