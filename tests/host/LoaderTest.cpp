// The loader: what it says when a path, a library or a name is not a
// model module's.
#include <gtest/gtest.h>

#include <fstream>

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
  EXPECT_NE(loadError(path).find("'" + path + "'"), std::string::npos) << loadError(path);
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
  // search path: in a directory without it, loading fails.
#if defined(_WIN32)
  const std::string onSearchPath = "kernel32.dll";
#else
  const std::string onSearchPath = "libc.so.6";
#endif
  EXPECT_NE(loadError(onSearchPath).find("'" + onSearchPath + "'"), std::string::npos);
}

}  // namespace
