// libFuzzer target: the input picks a model, its counts (0, negative,
// wrapping products), parameters and coordinates (NaN, infinities,
// subnormals, extremes). One call is laid out in a checking host whose
// arrays are exactly as long as the model uses, with canary guards around
// every item. The oracle: no guard changes, the lookups come in their
// order, and the host arrays afterwards hold what the reference call
// (reference/, written independently of the module) leaves in a copy of
// them, element for element.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "host/CallLayout.h"
#include "host/CallRecipes.h"
#include "host/LookupRecorder.h"
#include "host/ModelCatalog.h"
#include "host/ModuleLoader.h"
#include "host/SurfaceGrid.h"
#include "reference/ReferenceCall.h"

namespace {

using Limits = std::numeric_limits<double>;

// Room for the 17 lookups of the longest entry, and a few that should not
// be there.
constexpr std::size_t kTraceCapacity = 24;

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "oracle: %s\n", what.c_str());
  std::abort();
}

const host::ModelModule& module() {
  static const host::ModelModule loaded(host::defaultModulePath());
  return loaded;
}

double pickDouble(FuzzedDataProvider& input) {
  static constexpr double kSpecial[] = {
      0.0, -0.0, 1.0, -1.0, 0.5, 2.0, 8.0, 16.0, 1e-16, 1e300, -1e300,
      Limits::quiet_NaN(), Limits::infinity(), -Limits::infinity(), Limits::denorm_min(),
      -Limits::denorm_min(), Limits::min(), Limits::max(), Limits::lowest(), Limits::epsilon()};
  switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0: return kSpecial[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kSpecial) - 1)];
    case 1: return std::bit_cast<double>(input.ConsumeIntegral<std::uint64_t>());
    case 2: return input.ConsumeIntegralInRange(-40, 40) / 4.0;
    default: return input.ConsumeFloatingPointInRange(-100.0, 100.0);
  }
}

std::int32_t pickCurveCount(FuzzedDataProvider& input) {
  static constexpr std::int32_t kSpecial[] = {0, -1, -2, std::numeric_limits<std::int32_t>::min()};
  if (input.ConsumeBool()) return kSpecial[input.ConsumeIntegralInRange(0, 3)];
  return input.ConsumeIntegralInRange(1, 64);
}

// Counts whose 32-bit products wrap at no cost, since a count of 0 or below
// has no axis: (−65536)² = 2^32 is 0, (−46341)² is negative, INT32_MIN·2 is
// 0 and INT32_MIN·(−1) is INT32_MIN. Wrapping products of positive counts
// (65536² is 0, 65537² is 131073, 46341² is negative) need 2^16-element
// axes, milliseconds a call against microseconds for the rest, and once
// the fuzzer keeps such an input it runs it over and over; their exact
// outcomes are unit tests, so here axes stop at 300 elements and grids at
// 4096 points.
std::int32_t pickGridCount(FuzzedDataProvider& input) {
  static constexpr std::int32_t kSpecial[] = {
      0, 1, -1, -2, -3, -65536, -46341, std::numeric_limits<std::int32_t>::min()};
  const std::uint16_t pick = input.ConsumeIntegral<std::uint16_t>();
  switch (pick % 4) {
    case 0: return kSpecial[(pick / 4) % std::size(kSpecial)];
    // Long enough for every loop to run 128 times or more, the largest
    // count coverage tells apart.
    case 1: return input.ConsumeIntegralInRange(-4, 300);
    default: return input.ConsumeIntegralInRange(-4, 12);
  }
}

// Equal bit for bit, or both NaN: the two compilers may order the operands
// of a commutative operation differently, and with them which NaN's payload
// propagates.
bool same(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// The first element where the module's arrays differ from the reference's.
std::string firstDifference(const host::HostArrays& module, const host::HostArrays& expected) {
  auto compare = [](const char* name, const std::vector<double>& a, const std::vector<double>& b) {
    for (std::size_t k = 0; k < a.size(); ++k) {
      if (!same(a[k], b[k])) return std::string(name) + "[" + std::to_string(k) + "]";
    }
    return std::string();
  };
  if (std::string at = compare("realData", module.realData, expected.realData); !at.empty()) return at;
  if (std::string at = compare("resultData", module.resultData, expected.resultData); !at.empty()) return at;
  for (std::size_t k = 0; k < module.intData.size(); ++k) {
    if (module.intData[k] != expected.intData[k]) return "intData[" + std::to_string(k) + "]";
  }
  return {};
}

reference::OffsetOf offsetsOf(const host::CallLayout& layout) {
  return [&layout](reference::ItemGroup group, int identifier) {
    return layout.item(static_cast<LookupKind>(group), identifier).offset;
  };
}

// The arrays as the reference call leaves a copy of them.
host::HostArrays referenceOutcome(const host::CallLayout& layout, host::HostArrays arrays,
                                  const char* prefix) {
  const reference::HostMemory memory{arrays.realData.data(), arrays.resultData.data(),
                                     arrays.intData.data()};
  if (const reference::CurveModel* curve = reference::curveModel(prefix)) {
    reference::simulCurve(*curve, offsetsOf(layout), memory);
  } else {
    reference::simulSurface(prefix, offsetsOf(layout), memory);
  }
  return arrays;
}

void expectReferenceOutcome(host::CallLayout& layout, const host::HostArrays& before,
                            const char* prefix) {
  const std::string at = firstDifference(layout.snapshot(), referenceOutcome(layout, before, prefix));
  if (!at.empty()) fail(std::string(prefix) + ": " + at + " differs from the reference call");
}

std::string labelList(const std::vector<std::string>& labels) {
  std::string text;
  for (const std::string& label : labels) text += label + " ";
  return text;
}

void expectLookups(const host::LookupRecorder& recorder, const std::vector<std::string>& expected,
                   const char* entry) {
  if (recorder.labels() != expected) {
    fail(std::string(entry) + " lookups: " + labelList(recorder.labels()));
  }
}

void expectUndamaged(host::CallLayout& layout, const char* entry) {
  const auto damage = layout.damage();
  if (!damage.empty()) fail(std::string(entry) + ": " + damage.front());
}

void fuzzCurve(const reference::CurveModel& curve, FuzzedDataProvider& input) {
  const std::int32_t n = pickCurveCount(input);
  std::vector<double> x;
  for (std::size_t k = 0; k < curve.parameterProperties.size(); ++k) x.push_back(pickDouble(input));
  const std::size_t length = n > 0 ? static_cast<std::size_t>(n) : 0;
  std::vector<double> t(length);
  for (double& value : t) value = pickDouble(input);

  host::CallLayout layout = host::layOutCurveCall({.count = n,
                                                   .parameterProperties = curve.parameterProperties,
                                                   .parameters = x,
                                                   .abscissae = t,
                                                   .outputLength = length});
  const std::string prefix(curve.prefix);
  const host::ModelEntries entries = module().entries(prefix);

  const host::HostArrays before = layout.snapshot();
  host::LookupRecorder recorder(kTraceCapacity);
  entries.sizeInit(layout.typeArg(), nullptr, nullptr, nullptr, nullptr, nullptr, layout.intData(),
                   recorder.ctxArg());
  if (recorder.count() != 0 || !(layout.snapshot() == before)) fail("curve sizing entry acted");

  entries.simul(layout.typeArg(), nullptr, nullptr, nullptr, nullptr, nullptr, layout.realData(),
                layout.resultData(), layout.intData(), recorder.ctxArg());
  std::vector<std::string> expected{"P13"};
  for (int property : curve.parameterProperties) expected.push_back("P" + std::to_string(property));
  expected.insert(expected.end(), {"I1", "O1"});
  expectLookups(recorder, expected, "curve");
  expectUndamaged(layout, prefix.c_str());
  expectReferenceOutcome(layout, before, prefix.c_str());
}

void fuzzSurface(const std::string& prefix, FuzzedDataProvider& input) {
  const std::int32_t nx = pickGridCount(input);
  const std::int32_t ny = pickGridCount(input);
  const std::int32_t points = host::wrappingProduct(nx, ny);
  // Larger grids only cost time.
  if (points > 4096) return;
  std::array<double, 6> c;
  for (double& value : c) value = pickDouble(input);
  const double xStart = pickDouble(input), xEnd = pickDouble(input);
  const double yStart = pickDouble(input), yEnd = pickDouble(input);

  // Exactly the lengths the model uses.
  const std::size_t zLength = points > 0 ? static_cast<std::size_t>(points) : 0;
  std::vector<double> xIn(nx > 1 ? zLength : 0), yIn(ny > 1 ? zLength : 0);
  // A few chosen coordinates, repeated over large grids.
  std::vector<double> chosen(4);
  for (double& value : chosen) value = pickDouble(input);
  for (std::size_t j = 0; j < xIn.size(); ++j) xIn[j] = chosen[j % 2];
  for (std::size_t j = 0; j < yIn.size(); ++j) yIn[j] = chosen[2 + (j / 3) % 2];

  // c1..c6 are properties 1..6, as the host numbers them.
  static constexpr int kCoefficientProperties[] = {1, 2, 3, 4, 5, 6};
  host::CallLayout layout =
      host::layOutSurfaceCall({.coefficientProperties = kCoefficientProperties,
                               .coefficients = c,
                               .pointCount = 12345,
                               .nx = nx,
                               .ny = ny,
                               .xStart = xStart,
                               .xEnd = xEnd,
                               .yStart = yStart,
                               .yEnd = yEnd,
                               .x = xIn,
                               .y = yIn,
                               .zLength = zLength,
                               .xAxisLength = static_cast<std::size_t>(std::max(nx, 0)),
                               .yAxisLength = static_cast<std::size_t>(std::max(ny, 0))});
  const host::ModelEntries entries = module().entries(prefix);

  const host::HostArrays before = layout.snapshot();
  host::LookupRecorder recorder(kTraceCapacity);
  entries.sizeInit(layout.typeArg(), nullptr, nullptr, nullptr, nullptr, nullptr, layout.intData(),
                   recorder.ctxArg());
  expectLookups(recorder, {"P10", "P11", "P12"}, "sizing");
  host::HostArrays sized = before;
  reference::sizeSurface(offsetsOf(layout), sized.intData.data());
  if (const std::string at = firstDifference(layout.snapshot(), sized); !at.empty()) {
    fail(std::string("sizing: ") + at + " differs from the reference call");
  }
  layout.integerProperty(10) = 12345;

  recorder.clear();
  entries.simul(layout.typeArg(), nullptr, nullptr, nullptr, nullptr, nullptr, layout.realData(),
                layout.resultData(), layout.intData(), recorder.ctxArg());
  expectLookups(recorder,
                {"P1", "P2", "P3", "P4", "P5", "P6", "I2", "I3", "O2", "P11", "P12", "P28", "P31",
                 "P29", "P32", "V1", "V2"},
                "surface");
  expectUndamaged(layout, prefix.c_str());
  expectReferenceOutcome(layout, before, prefix.c_str());
}

// The catalog's models, in its order, each with its reference.
const std::vector<host::ModelSpec>& fuzzedModels() {
  static const std::vector<host::ModelSpec>& models = [] () -> const std::vector<host::ModelSpec>& {
    for (const host::ModelSpec& model : host::models()) {
      const bool curve = model.kind == host::ModelKind::curve;
      if (curve ? !reference::curveModel(model.prefix) : !reference::surfaceFormula(model.prefix)) {
        fail(model.prefix + " has no reference in its folder's <Unit>Reference.h");
      }
    }
    return host::models();
  }();
  return models;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::vector<host::ModelSpec>& models = fuzzedModels();
  const host::ModelSpec& model = models[input.ConsumeIntegralInRange<std::size_t>(0, models.size() - 1)];
  if (model.kind == host::ModelKind::curve) {
    fuzzCurve(*reference::curveModel(model.prefix), input);
  } else {
    fuzzSurface(model.prefix, input);
  }
  return 0;
}
