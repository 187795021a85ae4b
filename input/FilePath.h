// File names as the tool receives them (UTF-8, also on Windows, where the
// command line is read as UTF-16 and converted) turned into paths that open
// the file of that name: wide names on Windows, the bytes as given elsewhere.
#pragma once

#include <filesystem>
#include <string>

namespace input {

std::filesystem::path filePath(const std::string& utf8);

// The reason an operation on a file failed, from errno or an error code.
std::string errnoText(int error);

}  // namespace input
