// Prints a file's version resource as Windows reads it (GetFileVersionInfoW),
// one "Name=value" line each: the fixed file and product versions and the
// string table's FileVersion, ProductVersion, FileDescription and
// OriginalFilename. Exit status 1 if the file has no version resource.
//
//   version_info_probe FILE
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string narrow(const wchar_t* wide) {
  // Passing -1 makes the returned length count the terminating null, so the string is sized one
  // shorter and the second call puts that null on the string's own terminator. If the conversion
  // fails, length is 0, the second call writes nothing and the result is empty.
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length > 0 ? length - 1 : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), length, nullptr, nullptr);
  return text;
}

// Each DWORD packs two 16-bit parts, high part first: 0x00010002 and 0x00030004 print as 1.2.3.4.
void printVersion(const char* name, DWORD high, DWORD low) {
  std::printf("%s=%u.%u.%u.%u\n", name, unsigned{HIWORD(high)}, unsigned{LOWORD(high)},
              unsigned{HIWORD(low)}, unsigned{LOWORD(low)});
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: version_info_probe FILE\n");
    return 2;
  }
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(argv[1], &ignored);
  if (size == 0) {
    std::fprintf(stderr, "no version resource (error %lu)\n", static_cast<unsigned long>(GetLastError()));
    return 1;
  }
  // VerQueryValueW hands back pointers into this buffer, not copies, so it must stay alive and
  // unresized until the last value is printed.
  std::vector<char> block(size);
  if (!GetFileVersionInfoW(argv[1], 0, size, block.data())) {
    std::fprintf(stderr, "GetFileVersionInfoW failed (error %lu)\n",
                 static_cast<unsigned long>(GetLastError()));
    return 1;
  }

  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(block.data(), L"\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO)) {
    std::fprintf(stderr, "no fixed file information\n");
    return 1;
  }
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
  if (fixed->dwSignature != 0xFEEF04BD) {
    std::fprintf(stderr, "bad fixed file information signature\n");
    return 1;
  }
  printVersion("FixedFileVersion", fixed->dwFileVersionMS, fixed->dwFileVersionLS);
  printVersion("FixedProductVersion", fixed->dwProductVersionMS, fixed->dwProductVersionLS);

  // The string table named by the first translation.
  struct Translation {
    WORD language;
    WORD codePage;
  };
  // The fixed versions are already on stdout by now, so a failure here exits with 1 after partial
  // output.
  if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &value, &length) ||
      length < sizeof(Translation)) {
    std::fprintf(stderr, "no translation table\n");
    return 1;
  }
  const auto* translation = static_cast<const Translation*>(value);
  wchar_t table[64];
  // Both numbers need four zero-padded hex digits, language first, to match the table's key:
  // 0x0409 and 0x04b0 give \StringFileInfo\040904b0\. That is 25 characters plus the null, within
  // the 64.
  swprintf(table, 64, L"\\StringFileInfo\\%04x%04x\\", translation->language, translation->codePage);
  for (const wchar_t* name : {L"FileVersion", L"ProductVersion", L"FileDescription", L"OriginalFilename"}) {
    const std::wstring path = std::wstring(table) + name;
    // A string the table lacks prints no line and leaves the exit status at 0.
    if (VerQueryValueW(block.data(), path.c_str(), &value, &length) && length > 0) {
      std::printf("%s=%s\n", narrow(name).c_str(), narrow(static_cast<const wchar_t*>(value)).c_str());
    }
  }
  return 0;
}
