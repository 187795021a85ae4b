// The built module, loaded by path from beside the test program exactly as
// the host loads it, plus helpers for calling its entry points on a layout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/CallLayout.h"
#include "host/LookupRecorder.h"
#include "host/ModuleLoader.h"

namespace testing_support {

const host::ModelModule& module();
host::ModelEntries entries(const std::string& prefix);

// Calls the entries with the layout's arrays, ctxArg the recorder, and
// distinct non-null junk in positions 2 to 6, which no entry may touch.
void callSizeInit(const host::ModelEntries& model, host::CallLayout& layout,
                  host::LookupRecorder* recorder = nullptr);
void callSimul(const host::ModelEntries& model, host::CallLayout& layout,
               host::LookupRecorder* recorder = nullptr);

// A path for a file this test process writes, beside the test program and
// distinct from every other process's (ctest runs tests in parallel).
std::string scratchFilePath(const std::string& name);

// A hand-derived value: bitwise equal, or any NaN where NaN is expected.
bool exactly(double actual, double expected);

// Bitwise equality that treats NaNs of one pattern as equal.
bool sameBits(double a, double b);

}  // namespace testing_support
