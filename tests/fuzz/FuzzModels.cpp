// libFuzzer target: the input picks a model, its counts (0, negative,
// wrapping products), parameters and coordinates (NaN, infinities,
// subnormals, extremes). One call is laid out in a checking host whose
// arrays are exactly as long as the model uses, with canary guards around
// every item. The oracle: no guard or input element changes, the lookups
// come in their order, and where the count is ordinary the values equal an
// evaluation of the published formula written here independently.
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
#include "host/LookupRecorder.h"
#include "host/ModuleLoader.h"

namespace {

using Limits = std::numeric_limits<double>;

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

std::int32_t pickGridCount(FuzzedDataProvider& input) {
  // Including pairs whose 32-bit product wraps: 65536² = 0, 65537² and
  // (−65537)² = 131073, 46341² < 0.
  static constexpr std::int32_t kSpecial[] = {
      0, 1, -1, -2, -3, 65536, 65537, -65537, 46341, std::numeric_limits<std::int32_t>::min()};
  if (input.ConsumeIntegralInRange(0, 3) == 0) {
    return kSpecial[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kSpecial) - 1)];
  }
  return input.ConsumeIntegralInRange(-4, 12);
}

bool same(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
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

// The published curves, in the order the model forms them.
struct Curve {
  const char* prefix;
  std::vector<int> properties;
  double (*value)(const std::vector<double>& x, double t);
};

double osborne1(const std::vector<double>& x, double t) {
  return std::exp(-x[3] * t) * x[1] + x[0] + std::exp(-x[4] * t) * x[2];
}

double osborne2(const std::vector<double>& x, double t) {
  auto bell = [&](double centre, double width) {
    const double d = t - centre;
    const double exponent = d * d * -width;
    return std::exp(exponent);
  };
  double s = std::exp(-x[4] * t) * x[0];
  s = bell(x[8], x[5]) * x[1] + s;
  s = bell(x[9], x[6]) * x[2] + s;
  return bell(x[10], x[7]) * x[3] + s;
}

double bard(const std::vector<double>& x, double t) {
  const double w = t > 8.0 ? 16.0 - t : t;
  return t / ((16.0 - t) * x[1] + x[2] * w) + x[0];
}

const Curve kCurves[] = {
    {"Osb1", {15, 18, 19, 20, 21}, osborne1},
    {"Osb2", {15, 18, 19, 20, 21, 22, 23, 24, 25, 16, 17}, osborne2},
    {"Bard", {15, 18, 19}, bard},
};

void fuzzCurve(const Curve& curve, FuzzedDataProvider& input) {
  const std::int32_t n = pickCurveCount(input);
  std::vector<double> x;
  for (std::size_t k = 0; k < curve.properties.size(); ++k) x.push_back(pickDouble(input));
  const std::size_t length = n > 0 ? static_cast<std::size_t>(n) : 0;
  std::vector<double> t(length);
  for (double& value : t) value = pickDouble(input);

  host::CallLayout layout;
  layout.setIntegerProperty(13, n);
  for (std::size_t k = 0; k < x.size(); ++k) layout.setRealProperty(curve.properties[k], x[k]);
  layout.setInputArray(1, t);
  layout.addOutputArray(1, length);
  const host::ModelEntries entries = module().entries(curve.prefix);

  const host::HostArrays before = layout.snapshot();
  host::LookupRecorder recorder;
  entries.sizeInit(layout.typeArg(), nullptr, nullptr, nullptr, nullptr, nullptr, layout.intData(),
                   recorder.ctxArg());
  if (recorder.count() != 0 || !(layout.snapshot() == before)) fail("curve sizing entry acted");

  entries.simul(layout.typeArg(), nullptr, nullptr, nullptr, nullptr, nullptr, layout.realData(),
                layout.resultData(), layout.intData(), recorder.ctxArg());
  std::vector<std::string> expected{"P13"};
  for (int property : curve.properties) expected.push_back("P" + std::to_string(property));
  expected.insert(expected.end(), {"I1", "O1"});
  expectLookups(recorder, expected, "curve");
  expectUndamaged(layout, curve.prefix);
  host::HostArrays after = layout.snapshot();
  after.resultData = before.resultData;
  if (!(after == before)) fail("curve wrote realData or intData");

  const auto y = layout.outputArray(1);
  for (std::size_t i = 0; i < length; ++i) {
    if (!same(y[i], curve.value(x, t[i]))) fail(std::string(curve.prefix) + " value " + std::to_string(i));
  }
}

double paraboloid(const std::array<double, 6>& c, double x, double y) {
  return ((((c[0] * x * x + c[1] * y * y) + c[2] * x * y) + c[3] * x) + c[4] * y) + c[5];
}

double test3d2(const std::array<double, 6>& c, double x, double y) {
  const double a = c[1] * x * x + c[3] * y * y - c[2] * c[2];
  const double b = (x + x) * (c[5] * y + c[2] * c[2]);
  return c[0] / (a * a + c[4] + b * b);
}

void fuzzSurface(bool isParaboloid, FuzzedDataProvider& input) {
  const char* prefix = isParaboloid ? "Paraboloid" : "Test3D2";
  const std::int32_t nx = pickGridCount(input);
  const std::int32_t ny = pickGridCount(input);
  const auto points = static_cast<std::int32_t>(static_cast<std::uint32_t>(nx) * static_cast<std::uint32_t>(ny));
  // Some pairs wrap to a billion points or more; no host holds arrays that
  // long, so such an input is not a call a correct host can make.
  if (points > (1 << 18)) return;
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

  host::CallLayout layout;
  for (int k = 0; k < 6; ++k) layout.setRealProperty(k + 1, c[k]);
  layout.setIntegerProperty(10, 12345);
  layout.setIntegerProperty(11, nx);
  layout.setIntegerProperty(12, ny);
  layout.setRealProperty(28, xStart);
  layout.setRealProperty(29, xEnd);
  layout.setRealProperty(31, yStart);
  layout.setRealProperty(32, yEnd);
  layout.setInputArray(2, xIn);
  layout.setInputArray(3, yIn);
  layout.addOutputArray(2, zLength);
  layout.addVariableArray(1, static_cast<std::size_t>(std::max(nx, 0)));
  layout.addVariableArray(2, static_cast<std::size_t>(std::max(ny, 0)));
  const host::ModelEntries entries = module().entries(prefix);

  const host::HostArrays before = layout.snapshot();
  host::LookupRecorder recorder;
  entries.sizeInit(layout.typeArg(), nullptr, nullptr, nullptr, nullptr, nullptr, layout.intData(),
                   recorder.ctxArg());
  expectLookups(recorder, {"P10", "P11", "P12"}, "sizing");
  if (layout.integerProperty(10) != points) fail("sizing stored " + std::to_string(layout.integerProperty(10)));
  layout.integerProperty(10) = 12345;
  if (!(layout.snapshot() == before)) fail("sizing wrote more than the count");

  recorder.clear();
  entries.simul(layout.typeArg(), nullptr, nullptr, nullptr, nullptr, nullptr, layout.realData(),
                layout.resultData(), layout.intData(), recorder.ctxArg());
  expectLookups(recorder,
                {"P1", "P2", "P3", "P4", "P5", "P6", "I2", "I3", "O2", "P11", "P12", "P28", "P31",
                 "P29", "P32", "V1", "V2"},
                "surface");
  expectUndamaged(layout, prefix);
  host::HostArrays after = layout.snapshot();
  after.resultData = before.resultData;
  if (!(after == before)) fail("surface wrote realData or intData");

  const auto z = layout.outputArray(2);
  for (std::size_t j = 0; j < zLength; ++j) {
    const double x = nx > 1 ? xIn[j] : xStart;
    const double y = ny > 1 ? yIn[j] : yStart;
    const double expected = isParaboloid ? paraboloid(c, x, y) : test3d2(c, x, y);
    if (!same(z[j], expected)) fail(std::string(prefix) + " value " + std::to_string(j));
  }
  auto checkAxis = [&](std::span<const double> axis, std::int32_t n, double start, double end) {
    const double step = n > 1 ? (end - start) / static_cast<double>(n - 1) : 0.0;
    for (std::size_t i = 0; i < axis.size(); ++i) {
      if (!same(axis[i], static_cast<double>(i) * step + start)) fail("axis element " + std::to_string(i));
    }
  };
  checkAxis(layout.variableArray(1), nx, xStart, xEnd);
  checkAxis(layout.variableArray(2), ny, yStart, yEnd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const int model = input.ConsumeIntegralInRange(0, 4);
  if (model < 3) {
    fuzzCurve(kCurves[model], input);
  } else {
    fuzzSurface(model == 3, input);
  }
  return 0;
}
