#include "input/FilePath.h"

#include <system_error>

#if defined(_WIN32)
#  include <windows.h>
#endif

namespace input {

std::filesystem::path filePath(const std::string& utf8) {
#if defined(_WIN32)
  if (utf8.empty()) return {};
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
  return std::filesystem::path(wide);
#else
  return std::filesystem::path(utf8);
#endif
}

std::string errnoText(int error) {
  std::string text = std::generic_category().message(error);
  // strerror's capital first letter reads oddly after a colon.
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z' && (text.size() < 2 || text[1] > 'Z')) {
    text[0] = static_cast<char>(text[0] - 'A' + 'a');
  }
  return text;
}

}  // namespace input
