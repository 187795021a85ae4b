// Files and directories the tests of the program write for it, and the
// program's output split into lines.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ModuleUnderTest.h"

namespace testing_support {

// The lines of a text, without their ends.
inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) result.push_back(line);
  return result;
}

// Writes content to a scratch file and returns its path. name may hold any
// UTF-8; the file is created under that name on every platform (the
// standard library's own conversion to a wide name on Windows, independent
// of the program's).
inline std::string writeFile(const std::string& name, const std::string& content) {
  const std::string path = scratchFilePath(name);
  const std::u8string utf8(reinterpret_cast<const char8_t*>(path.data()), path.size());
  std::ofstream(std::filesystem::path(utf8), std::ios::binary) << content;
  return path;
}

// An empty scratch directory of that name.
inline std::filesystem::path freshDirectory(const std::string& name) {
  const std::filesystem::path directory = scratchFilePath(name);
  std::filesystem::remove_all(directory);
  std::filesystem::create_directories(directory);
  return directory;
}

// The names of the entries of a directory.
inline std::vector<std::string> leftovers(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

}  // namespace testing_support
