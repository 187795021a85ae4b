#include "modelhost/CsvOutput.h"

#include "modelhost/CheckedOutput.h"
#include "modelhost/NumberFormat.h"

namespace modelhost {

namespace {
constexpr std::size_t kBlockBytes = std::size_t{1} << 16;
}

CsvWriter::CsvWriter(std::ostream& out, std::string_view header) : out_(out) {
  buffer_.reserve(kBlockBytes + 128);
  buffer_ += header;
  buffer_ += '\n';
}

void CsvWriter::row(std::initializer_list<double> values) {
  bool first = true;
  for (double value : values) {
    if (!first) buffer_ += ',';
    appendDouble(buffer_, value);  // into the reserved block: no allocation a row
    first = false;
  }
  buffer_ += '\n';
  if (buffer_.size() >= kBlockBytes) {
    writeChecked(out_, buffer_);
    buffer_.clear();
  }
}

void CsvWriter::finish() {
  writeChecked(out_, buffer_);
  buffer_.clear();
}

}  // namespace modelhost
