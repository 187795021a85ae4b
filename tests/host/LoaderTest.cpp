// The loader: what it says when a path, a library or a name is not a
// model module's.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "host/ModelCatalog.h"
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

// The first model whose entries' names end no other model's (as "B1"
// would end "AB1"), so that renaming its own renames nothing else; and
// another model.
std::pair<const host::ModelSpec*, const host::ModelSpec*> renamedAndKept() {
  const host::ModelSpec* renamed = nullptr;
  for (const host::ModelSpec& model : host::models()) {
    const auto endsIt = [&](const host::ModelSpec& other) {
      return &other != &model && other.prefix.size() > model.prefix.size() &&
             other.prefix.compare(other.prefix.size() - model.prefix.size(), std::string::npos, model.prefix) == 0;
    };
    const bool endsAnother = std::any_of(host::models().begin(), host::models().end(), endsIt);
    if (!endsAnother) {
      renamed = &model;
      break;
    }
  }
  for (const host::ModelSpec& model : host::models()) {
    if (renamed && &model != renamed) return {renamed, &model};
  }
  return {nullptr, nullptr};
}

TEST(Loader, MissingEvaluationEntryIsNamed) {
  // A copy of the module whose <prefix>Simul_ export of one model is
  // renamed (the same length, so every table stays valid): its
  // <prefix>SizeInit_ is still there, so only the evaluation entry is
  // missing; another model's entries are untouched.
  const auto [model, other] = renamedAndKept();
  ASSERT_NE(model, nullptr) << "the build lists fewer than two models";
  std::ifstream original(host::defaultModulePath(), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(original)), std::istreambuf_iterator<char>());
  const std::string name = model->prefix + std::string("Simul_\0", 7);
  const std::string renamed = model->prefix + std::string("Simul#\0", 7);
  int replaced = 0;
  for (auto at = bytes.find(name); at != std::string::npos; at = bytes.find(name, at + 1), ++replaced) {
    bytes.replace(at, name.size(), renamed);
  }
  ASSERT_GT(replaced, 0);
  const std::string path = testing_support::scratchFilePath("half-module" + std::string(host::moduleFileName()));
  std::ofstream(path, std::ios::binary) << bytes;
  const host::ModelModule module(path);
  EXPECT_NE(module.entries(other->prefix).simul, nullptr);
  try {
    const host::ModelEntries entries = module.entries(model->prefix);
    FAIL() << model->prefix << " resolved, Simul_ at " << reinterpret_cast<void*>(entries.simul);
  } catch (const host::ModuleError& error) {
    EXPECT_NE(std::string(error.what()).find("does not export '" + model->prefix + "Simul_'"), std::string::npos)
        << error.what();
  }
}

}  // namespace
