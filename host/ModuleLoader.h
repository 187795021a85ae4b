// Opens a model module by path and finds its entry points and identifier
// block by their exported names, as the host does.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "interface/EntryPoints.h"

namespace host {

// Loading or symbol failure; the message names the file or the symbol.
class ModuleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ModelEntries {
  SizeInitFn* sizeInit;
  SimulFn* simul;
};

class ModelModule {
 public:
  explicit ModelModule(const std::string& path);
  ~ModelModule();
  ModelModule(const ModelModule&) = delete;
  ModelModule& operator=(const ModelModule&) = delete;

  // <prefix>SizeInit_ and <prefix>Simul_, e.g. prefix "Osb1".
  ModelEntries entries(std::string_view prefix) const;
  const std::int32_t* typeidentif() const { return typeidentif_; }
  const std::string& path() const { return path_; }

  // Address of any exported name, or nullptr.
  void* find(const std::string& name) const;

 private:
  void* require(const std::string& name) const;
  void close();

  std::string path_;
  void* handle_ = nullptr;
  const std::int32_t* typeidentif_ = nullptr;
};

// The directory of the running program, with a trailing separator.
std::string programDirectory();

// The module's file name on this platform.
std::string_view moduleFileName();

// The module beside the program if there is one (the build tree, or a
// module copied there), else the module in the installed tree's module
// folder, which is reached from the program's folder by a relative path.
std::string defaultModulePath();

}  // namespace host
