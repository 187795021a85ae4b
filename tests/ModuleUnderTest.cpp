/*
 * Loads the model module once, on first use, and calls its entries on a host::CallLayout, passing
 * junk addresses for the arguments the layout does not supply. Two bit-level comparisons of
 * doubles serve checks on results.
 */
#include "tests/ModuleUnderTest.h"

#include <bit>
#include <cstdlib>
#include <limits>

namespace testing_support {

namespace {

// Addresses that fault if dereferenced on both platforms.
void* junk(std::uintptr_t k) { return reinterpret_cast<void*>(k * 8 + 1); }

}  // namespace

const host::ModelModule& module() {
  static const host::ModelModule loaded(host::defaultModulePath());
  return loaded;
}

host::ModelEntries entries(const std::string& prefix) { return module().entries(prefix); }

void callSizeInit(const host::ModelEntries& model, host::CallLayout& layout,
                  host::LookupRecorder* recorder) {
  // Of the data arrays only the integer one is passed; sizeInit gets neither realData nor
  // resultData.
  model.sizeInit(layout.typeArg(), junk(2), junk(3), junk(4), junk(5), junk(6), layout.intData(),
                 recorder ? recorder->ctxArg() : nullptr);
}

void callSimul(const host::ModelEntries& model, host::CallLayout& layout,
               host::LookupRecorder* recorder) {
  model.simul(layout.typeArg(), junk(2), junk(3), junk(4), junk(5), junk(6), layout.realData(),
              layout.resultData(), layout.intData(), recorder ? recorder->ctxArg() : nullptr);
}

// Unlike ==, this tells 0.0 from -0.0 and accepts two NaNs with the same payload.
bool sameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

std::int64_t ulpDistance(double a, double b) {
  auto ordered = [](double v) {
    const auto bits = std::bit_cast<std::int64_t>(v);
    // Makes integer order follow numeric order across zero: 0.0 and -0.0 both map to 0, the
    // negative double nearest zero to -1.
    return bits < 0 ? std::numeric_limits<std::int64_t>::min() - bits : bits;
  };
  return std::llabs(ordered(a) - ordered(b));
}

}  // namespace testing_support
