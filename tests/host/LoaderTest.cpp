// The loader: what it says when a path, a library or a name is not a
// model module's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "host/ModuleLoader.h"
#include "tests/support/ModuleUnderTest.h"

namespace {

std::string hostLibraryPath() {
#if defined(_WIN32)
  return host::programDirectory() + "libCalvexCom.dll";
#else
  return host::programDirectory() + "libCalvexCom.so";
#endif
}

std::string loadError(const std::string& path) {
  try {
    host::ModelModule module(path);
  } catch (const host::ModuleError& error) {
    return error.what();
  }
  return "";
}

TEST(Loader, MissingFileIsNamed) {
  const std::string path = host::programDirectory() + "no-such-module.so";
  EXPECT_NE(loadError(path).find("'" + path + "'"), std::string::npos) << loadError(path);
}

TEST(Loader, FileThatIsNotALibraryIsNamed) {
  const std::string path = testing_support::scratchFilePath("not-a-library.txt");
  std::ofstream(path) << "plain text\n";
  const std::string error = loadError(path);
  EXPECT_NE(error.find("'" + path + "'"), std::string::npos) << error;
  // The system's text with its placeholder filled in, if it has one.
  EXPECT_EQ(error.find("%1"), std::string::npos) << error;
}

TEST(Loader, LibraryWithoutIdentifierBlockIsRejected) {
  // libCalvexCom loads fine but is no model module.
  EXPECT_NE(loadError(hostLibraryPath()).find("does not export 'typeidentif_'"), std::string::npos)
      << loadError(hostLibraryPath());
}

TEST(Loader, MissingEntryPointIsNamed) {
  const host::ModelModule module(host::defaultModulePath());
  try {
    module.entries("Osb9");
    FAIL() << "Osb9 resolved";
  } catch (const host::ModuleError& error) {
    EXPECT_NE(std::string(error.what()).find("'Osb9SizeInit_'"), std::string::npos) << error.what();
  }
}

TEST(Loader, BareFileNameMeansTheCurrentDirectory) {
  // A name without a directory must not be looked for on the library
  // search path: in a directory without it, loading fails. The module
  // itself is on this program's search path (its run path on Linux, its
  // own folder on Windows), and so is the C library.
#if defined(_WIN32)
  const std::string onSearchPath = "kernel32.dll";
#else
  const std::string onSearchPath = "libc.so.6";
#endif
  const std::filesystem::path directory = testing_support::scratchFilePath("bare-names");
  std::filesystem::create_directories(directory);
  const std::filesystem::path saved = std::filesystem::current_path();
  std::filesystem::current_path(directory);
  const std::string module(host::moduleFileName());
  const std::string moduleError = loadError(module);
  const std::string libraryError = loadError(onSearchPath);
  std::filesystem::current_path(saved);
  std::filesystem::remove_all(directory);
  EXPECT_EQ(moduleError.rfind("cannot load module '" + module + "'", 0), 0u) << moduleError;
  EXPECT_EQ(libraryError.rfind("cannot load module '" + onSearchPath + "'", 0), 0u) << libraryError;
}

TEST(Loader, MissingEvaluationEntryIsNamed) {
  // A copy of the module whose Osb1Simul_ export is renamed (the same
  // length, so every table stays valid): Osb1SizeInit_ is still there, so
  // only the evaluation entry is missing.
  std::ifstream original(host::defaultModulePath(), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(original)), std::istreambuf_iterator<char>());
  const std::string name("Osb1Simul_\0", 11), renamed("Osb1Simul#\0", 11);
  int replaced = 0;
  for (auto at = bytes.find(name); at != std::string::npos; at = bytes.find(name, at + 1), ++replaced) {
    bytes.replace(at, name.size(), renamed);
  }
  ASSERT_GT(replaced, 0);
  const std::string path = testing_support::scratchFilePath("half-module" + std::string(host::moduleFileName()));
  std::ofstream(path, std::ios::binary) << bytes;
  const host::ModelModule module(path);
  EXPECT_NE(module.entries("Osb2").simul, nullptr);
  try {
    const host::ModelEntries entries = module.entries("Osb1");
    FAIL() << "Osb1 resolved, Simul_ at " << reinterpret_cast<void*>(entries.simul);
  } catch (const host::ModuleError& error) {
    EXPECT_NE(std::string(error.what()).find("does not export 'Osb1Simul_'"), std::string::npos) << error.what();
  }
}

}  // namespace
