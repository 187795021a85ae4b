/*
 * Gives tests one shared loaded module, calls its entries with a prepared layout, and supplies
 * scratch paths and bitwise comparison of doubles. Arguments the layout does not supply are filled
 * with bad addresses, so an entry that dereferences one faults instead of passing unnoticed.
 */
#include "tests/support/ModuleUnderTest.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>

namespace testing_support {

namespace {

// Addresses that fault if dereferenced on both platforms.
void* junk(std::uintptr_t k) { return reinterpret_cast<void*>(k * 8 + 1); }

}  // namespace

const host::ModelModule& module() {
  // Loaded on the first call and kept until the process ends, so every test shares it.
  static const host::ModelModule loaded(host::defaultModulePath());
  return loaded;
}

host::ModelEntries entries(const std::string& prefix) { return module().entries(prefix); }

void callSizeInit(const host::ModelEntries& model, host::CallLayout& layout,
                  host::LookupRecorder* recorder) {
  // Without a recorder the context argument is null.
  model.sizeInit(layout.typeArg(), junk(2), junk(3), junk(4), junk(5), junk(6), layout.intData(),
                 recorder ? recorder->ctxArg() : nullptr);
}

void callSimul(const host::ModelEntries& model, host::CallLayout& layout,
               host::LookupRecorder* recorder) {
  model.simul(layout.typeArg(), junk(2), junk(3), junk(4), junk(5), junk(6), layout.realData(),
              layout.resultData(), layout.intData(), recorder ? recorder->ctxArg() : nullptr);
}

std::string scratchFilePath(const std::string& name) {
  // Removed when the process ends.
  struct Files {
    std::vector<std::string> paths;
    ~Files() {
      for (const std::string& path : paths) std::remove(path.c_str());
    }
  };
  static Files files;
  // Drawn once per process: a repeated name gives the same path within a run, while concurrent
  // runs are kept apart.
  static const std::string tag = std::to_string(std::random_device{}());
  files.paths.push_back(host::programDirectory() + "test-" + tag + "-" + name);
  return files.paths.back();
}

bool exactly(double actual, double expected) {
  // Any NaN matches an expected NaN, whatever its payload; otherwise the bits decide, so 0.0 and
  // -0.0 differ.
  return std::isnan(expected) ? std::isnan(actual) : sameBits(actual, expected);
}

bool sameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

}  // namespace testing_support
