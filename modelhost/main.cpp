#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "modelhost/Modelhost.h"
#include "modelhost/StandardStreams.h"

#if defined(_WIN32)
#  include <fcntl.h>
#  include <io.h>
#  include <windows.h>
#  include <shellapi.h>
#endif

namespace {

// The arguments as UTF-8. On Windows the narrow argv is in the ANSI code
// page, which cannot hold most file names; the UTF-16 command line can.
std::vector<std::string> arguments(int argc, char** argv) {
#if defined(_WIN32)
  (void)argc, (void)argv;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> result;
  for (int k = 1; wide && k < count; ++k) {
    const int wideLength = static_cast<int>(wcslen(wide[k]));
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide[k], wideLength, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide[k], wideLength, text.data(), length, nullptr, nullptr);
    result.push_back(std::move(text));
  }
  if (wide) LocalFree(wide);
  return result;
#else
  return std::vector<std::string>(argv + 1, argv + argc);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  if (!modelhost::holdStandardDescriptors()) {
    std::fputs("modelhost: a standard stream is closed and cannot be held\n", stderr);
    return 1;
  }
#if defined(_WIN32)
  // Data read from standard input byte for byte, as from a file.
  _setmode(0, _O_BINARY);
#endif
  modelhost::StandardInputBuffer input;
  std::istream in(&input);
  const int status = modelhost::run(arguments(argc, argv), in, std::cout, std::cerr);
  // run() has flushed what it wrote; closing can still fail (a file system
  // that reports errors only then).
  if (std::fclose(stdout) != 0 && status == 0) {
    std::fputs("modelhost: cannot write the output\n", stderr);
    return 1;
  }
  return status;
}
