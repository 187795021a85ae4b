// Reading the text files the tool is given, with errors that name the file
// and the line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace modelhost {

struct TextLine {
  int number;  // counted from 1
  std::string text;
};

// The lines of a text file, without line ends (\n or \r\n). Throws
// UsageError when the file cannot be read, is a directory, or holds a NUL.
std::vector<TextLine> readTextLines(const std::string& path);

// The same for text already in memory; source names it in messages.
std::vector<TextLine> splitTextLines(std::string_view content, const std::string& source);

// Lines that carry data: blank lines and lines starting with '#' dropped.
std::vector<TextLine> dataLines(const std::vector<TextLine>& lines);

}  // namespace modelhost
