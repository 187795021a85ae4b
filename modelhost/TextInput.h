// Reading the text files the tool is given, with errors that name the file,
// the line and the real cause.
#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace modelhost {

struct TextLine {
  int number;  // counted from 1
  std::string text;
};

// The name "-" stands for standard input.
inline constexpr std::string_view kStandardInput = "-";

// How messages name what path refers to: "standard input" or the quoted
// file name.
std::string sourceName(const std::string& path);

// The lines of a text file (or of standardInput for "-"), without line ends
// (\n or \r\n) and without a UTF-8 byte-order mark at the start. Throws
// UsageError when it cannot be read (saying why), is not a regular file,
// is larger than 256 MB, or holds a NUL.
std::vector<TextLine> readTextLines(const std::string& path, std::istream& standardInput);

// The same for text already in memory; source names it in messages.
std::vector<TextLine> splitTextLines(std::string_view content, const std::string& source);

// Lines that carry data: blank lines and lines starting with '#' dropped.
std::vector<TextLine> dataLines(const std::vector<TextLine>& lines);

}  // namespace modelhost
