#include "host/ModuleLoader.h"

#if defined(_WIN32)
#  include <windows.h>
#else
#  include <dlfcn.h>
#  include <unistd.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace host {

namespace {

#if defined(_WIN32)
std::wstring widen(const std::string& text) {
  if (text.empty()) return {};
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

std::string narrow(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), length,
                      nullptr, nullptr);
  return text;
}

// The system's text for code, its "%1" (which Windows leaves in, as in
// "%1 is not a valid Win32 application.") filled in with the file.
std::string errorText(DWORD code, const std::string& file) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::string text = length ? narrow(std::wstring(buffer, length)) : std::string();
  if (buffer) LocalFree(buffer);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.pop_back();
  }
  for (auto at = text.find("%1"); at != std::string::npos; at = text.find("%1", at + file.size())) {
    text.replace(at, 2, file);
  }
  return text.empty() ? "error " + std::to_string(code) : text;
}

bool isFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring folderOf(const std::wstring& path) {
  const auto slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

// The first DLL that the module imports and that is found neither loaded
// nor where its imports are searched (the program's folder, the system
// folder), read from the module's import table without running anything of
// it; empty if there is none. Windows says only "module not found" when a
// module's import is missing, though the module is there.
std::string missingImport(const std::wstring& module) {
  HMODULE image = LoadLibraryExW(module.c_str(), nullptr, LOAD_LIBRARY_AS_IMAGE_RESOURCE | LOAD_LIBRARY_AS_DATAFILE);
  if (!image) return {};
  // Mapped as an image (sections at their addresses); the low bits of the
  // handle mark it as a resource.
  const auto* base = reinterpret_cast<const unsigned char*>(reinterpret_cast<std::uintptr_t>(image) &
                                                            ~std::uintptr_t{3});
  std::vector<wchar_t> buffer(32768);
  std::wstring program(buffer.data(), GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size())));
  std::wstring system(buffer.data(), GetSystemDirectoryW(buffer.data(), static_cast<DWORD>(buffer.size())));
  const std::wstring folders[] = {folderOf(program), system + L"\\"};

  // The headers, checked before anything they point to is read (the
  // loader has mapped them, but the file is the user's).
  std::string missing;
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const IMAGE_NT_HEADERS32* headers = nullptr;
  if (dos->e_magic == IMAGE_DOS_SIGNATURE && dos->e_lfanew > 0 && dos->e_lfanew < 4096) {
    headers = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    if (headers->Signature != IMAGE_NT_SIGNATURE || headers->OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR32_MAGIC) {
      headers = nullptr;
    }
  }
  const std::uint32_t size = headers ? headers->OptionalHeader.SizeOfImage : 0;
  const IMAGE_DATA_DIRECTORY imports =
      headers ? headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT] : IMAGE_DATA_DIRECTORY{};
  if (headers && imports.VirtualAddress != 0 && imports.VirtualAddress < size) {
    for (const auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         missing.empty() && reinterpret_cast<const unsigned char*>(entry + 1) <= base + size && entry->Name != 0 &&
         entry->Name < size;
         ++entry) {
      const std::string name(reinterpret_cast<const char*>(base + entry->Name),
                             strnlen(reinterpret_cast<const char*>(base + entry->Name), size - entry->Name));
      if (name.rfind("api-ms-", 0) == 0 || name.rfind("ext-ms-", 0) == 0) continue;  // API sets
      const std::wstring wide = widen(name);
      if (GetModuleHandleW(wide.c_str())) continue;
      bool found = false;
      for (const std::wstring& folder : folders) found = found || isFile(folder + wide);
      if (!found) missing = name;
    }
  }
  FreeLibrary(image);
  return missing;
}

std::string programName() {
  std::vector<wchar_t> buffer(32768);
  const std::wstring program(buffer.data(), GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size())));
  return narrow(program.substr(folderOf(program).size()));
}

// Why the module at path (as given, and as a full path) did not load.
std::string loadFailure(DWORD code, const std::string& path, const std::wstring& full) {
  if (code == ERROR_MOD_NOT_FOUND || code == ERROR_PATH_NOT_FOUND || code == ERROR_FILE_NOT_FOUND) {
    if (!isFile(full)) return "no such file";
    if (code == ERROR_MOD_NOT_FOUND) {
      const std::string missing = missingImport(full);
      if (!missing.empty()) {
        return "it needs " + missing + ", which is neither beside " + programName() + " nor in the system folder";
      }
    }
  }
  return errorText(code, path);
}
#endif

bool fileExists(const std::string& path) {
#if defined(_WIN32)
  return GetFileAttributesW(widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
#else
  return access(path.c_str(), F_OK) == 0;
#endif
}

}  // namespace

ModelModule::ModelModule(const std::string& path) : path_(path) {
#if defined(_WIN32)
  // The module's imports come from the loading program's folder, as a host
  // loads a module with its own libCalvexCom.dll, and from the system; never
  // from the module's own folder, where a stray libCalvexCom.dll would
  // otherwise replace the program's.
  std::wstring wide = widen(path);
  std::vector<wchar_t> full(32768);
  if (GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr)) {
    wide = full.data();
  }
  handle_ = LoadLibraryExW(wide.c_str(), nullptr,
                           LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!handle_) {
    const DWORD code = GetLastError();
    throw ModuleError("cannot load module '" + path + "': " + loadFailure(code, path, wide));
  }
#else
  // A bare file name would send dlopen through the library search path and
  // could load some other library of that name; the user means this one.
  const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
  handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* reason = dlerror();
    throw ModuleError("cannot load module '" + path + "': " + (reason ? reason : "unknown error"));
  }
#endif
  try {
    typeidentif_ = static_cast<const std::int32_t*>(require("typeidentif_"));
  } catch (...) {
    close();
    throw;
  }
}

ModelModule::~ModelModule() { close(); }

void ModelModule::close() {
  if (!handle_) return;
#if defined(_WIN32)
  FreeLibrary(static_cast<HMODULE>(handle_));
#else
  dlclose(handle_);
#endif
  handle_ = nullptr;
}

void* ModelModule::find(const std::string& name) const {
#if defined(_WIN32)
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name.c_str()));
#else
  return dlsym(handle_, name.c_str());
#endif
}

void* ModelModule::require(const std::string& name) const {
  void* address = find(name);
  if (!address) throw ModuleError("module '" + path_ + "' does not export '" + name + "'");
  return address;
}

ModelEntries ModelModule::entries(std::string_view prefix) const {
  const std::string model(prefix);
  return {reinterpret_cast<SizeInitFn*>(require(model + "SizeInit_")),
          reinterpret_cast<SimulFn*>(require(model + "Simul_"))};
}

std::string programDirectory() {
#if defined(_WIN32)
  std::vector<wchar_t> buffer(32768);
  const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  std::string path = narrow(std::wstring(buffer.data(), length));
  const auto slash = path.find_last_of("\\/");
#else
  std::vector<char> buffer(4096);
  const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  std::string path = length > 0 ? std::string(buffer.data(), static_cast<std::size_t>(length)) : "";
  const auto slash = path.find_last_of('/');
#endif
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string_view moduleFileName() {
#if defined(_WIN32)
  return "testmodels.dll";
#else
  return "libtestmodels.so";
#endif
}

std::string defaultModulePath() {
  const std::string directory = programDirectory();
  std::string beside = directory;
  beside += moduleFileName();
  if (fileExists(beside)) return beside;
  std::string installed = TESTMODELS_MODULE_FROM_PROGRAM;
#if defined(_WIN32)
  std::replace(installed.begin(), installed.end(), '/', '\\');
#endif
  std::string path = directory;
  path += installed;
  path += moduleFileName();
  return path;
}

}  // namespace host
