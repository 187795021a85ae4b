// The scheme both surface models share: the sizing rule, the lookups in
// their order, the grid loop over input arrays 2 and 3 into output array 2,
// and the two axes written into variable arrays 1 and 2. A surface supplies
// only its formula f(x, y, c), c being its six coefficients.
#pragma once

#include <cstddef>
#include <cstdint>

#include "interface/Disjoint.h"
#include "interface/EntryPoints.h"
#include "interface/HostLookups.h"
#include "interface/TypIdeStruct.h"
#include "surfaces/SurfaceProperties.h"

namespace surfaces {

// nx·ny in 32-bit two's complement, wrapping on overflow as the host does.
// (Signed overflow is undefined in C++, so the product is formed unsigned;
// the conversion back is modular.)
inline std::int32_t wrappingProduct(std::int32_t nx, std::int32_t ny) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(nx) * static_cast<std::uint32_t>(ny));
}

// c1..c6 of one call, read from realData at every use.
class Coefficients {
 public:
  Coefficients(const double* realData, const std::int32_t (&offsets)[6])
      : realData_(realData), offsets_(offsets) {}

  double operator()(int k) const { return realData_[offsets_[k - 1]]; }

 private:
  const double* realData_;
  const std::int32_t (&offsets_)[6];
};

// The same coefficients read once, for a loop that cannot change them.
class CoefficientValues {
 public:
  explicit CoefficientValues(const Coefficients& c) {
    for (int k = 1; k <= 6; ++k) values_[k - 1] = c(k);
  }
  double operator()(int k) const { return values_[k - 1]; }

 private:
  double values_[6];
};

// The grid loop: point j takes its coordinates from the input arrays, a
// coordinate whose count is 1 or less staying at its start. In and Out are
// restrict-qualified pointers where nothing stored can reach what is read.
// Kept out of line: inlined, the two starts the axes still need stay live
// across the loop, and with the coefficients' scalar and vector copies that
// is one register more than SSE has, so the vectorised loop reloads one
// coefficient from the stack at every pair of points.
template <class Surface, class C, class In = const double*, class Out = double*>
[[gnu::noinline]] void gridLoop(std::int32_t points, bool readX, bool readY, double x, double y,
                                In xIn, In yIn, Out z, const C& c) {
  for (std::int32_t j = 0; j < points; ++j) {
    if (readX) x = xIn[j];
    if (readY) y = yIn[j];
    z[j] = Surface::value(x, y, c);
  }
}

// The sizing entry of every surface: stores nx·ny at property 10.
void sizeGrid(void* typeArg, std::int32_t* intData, void* ctxArg);

// One axis: element i is i·step + start, for i = 0 .. count − 1.
void writeAxis(double* axis, std::int32_t count, double start, double step);

template <class Surface>
void evaluateSurface(void* typeArg, const double* realData, double* resultData,
                     const std::int32_t* intData, void* ctxArg) {
  std::int32_t coefficientOffsets[6];
  for (int k = 0; k < kCoefficientCount; ++k) {
    getpropertyoftype_(typeArg, identifiers::property(coefficientProperty(k)), ctxArg,
                       &coefficientOffsets[k]);
  }
  std::int32_t xIn, yIn, zOut;
  getinputaroftype_(typeArg, identifiers::inputArray(2), ctxArg, &xIn);
  getinputaroftype_(typeArg, identifiers::inputArray(3), ctxArg, &yIn);
  getoutputaroftype_(typeArg, identifiers::outputArray(2), ctxArg, &zOut);
  std::int32_t nxOffset, nyOffset;
  getpropertyoftype_(typeArg, identifiers::property(kNxProperty), ctxArg, &nxOffset);
  getpropertyoftype_(typeArg, identifiers::property(kNyProperty), ctxArg, &nyOffset);
  // Both starts before both ends.
  std::int32_t xStartOffset, yStartOffset, xEndOffset, yEndOffset;
  getpropertyoftype_(typeArg, identifiers::property(kXStartProperty), ctxArg, &xStartOffset);
  getpropertyoftype_(typeArg, identifiers::property(kYStartProperty), ctxArg, &yStartOffset);
  getpropertyoftype_(typeArg, identifiers::property(kXEndProperty), ctxArg, &xEndOffset);
  getpropertyoftype_(typeArg, identifiers::property(kYEndProperty), ctxArg, &yEndOffset);

  const Coefficients c(realData, coefficientOffsets);
  const std::int32_t nx = intData[nxOffset];
  const std::int32_t ny = intData[nyOffset];
  const double xStart = realData[xStartOffset];
  const double yStart = realData[yStartOffset];

  // The grid's points in index order. The input arrays carry the
  // coordinates, in whatever arrangement the host chose; a coordinate whose
  // count is 1 or less is never read and stays at its start.
  const std::int32_t points = wrappingProduct(nx, ny);
  if (points > 0) {
    const double* xs = realData + xIn;
    const double* ys = realData + yIn;
    double* z = resultData + zOut;
    // The coefficients are read at every point. When no stored value can
    // land on them or on the coordinates read (the usual layout) and nobody
    // else writes them during the call, reading them once gives the same
    // values and lets the compiler vectorise the loop.
    const std::size_t bytes = static_cast<std::size_t>(points) * sizeof(double);
    const testmodels::ElementsClearOf clear(realData, z, static_cast<std::size_t>(points));
    const bool independent = (nx <= 1 || testmodels::disjoint(z, bytes, xs, bytes)) &&
                             (ny <= 1 || testmodels::disjoint(z, bytes, ys, bytes)) &&
                             clear(coefficientOffsets[0]) && clear(coefficientOffsets[1]) &&
                             clear(coefficientOffsets[2]) && clear(coefficientOffsets[3]) &&
                             clear(coefficientOffsets[4]) && clear(coefficientOffsets[5]);
    if (independent) [[likely]] {
      // Restrict-qualified parameters tell the compiler so (on block-scope
      // pointers GCC disregards restrict and checks for overlap at run time).
      gridLoop<Surface, CoefficientValues, const double* __restrict, double* __restrict>(
          points, nx > 1, ny > 1, xStart, yStart, xs, ys, z, CoefficientValues(c));
    } else {
      gridLoop<Surface>(points, nx > 1, ny > 1, xStart, yStart, xs, ys, z, c);
    }
  }

  // The axes are resolved only now, after the grid, even for an empty one.
  std::int32_t xAxis, yAxis;
  getvariablearoftype_(typeArg, identifiers::variableArray(1), ctxArg, &xAxis);
  getvariablearoftype_(typeArg, identifiers::variableArray(2), ctxArg, &yAxis);

  // A count of 1 or less keeps a step of 0 and never reads its end value.
  double xStep = 0.0;
  double yStep = 0.0;
  if (nx > 1) xStep = (realData[xEndOffset] - xStart) / static_cast<double>(nx - 1);
  if (ny > 1) yStep = (realData[yEndOffset] - yStart) / static_cast<double>(ny - 1);
  writeAxis(resultData + xAxis, nx, xStart, xStep);
  writeAxis(resultData + yAxis, ny, yStart, yStep);
}

}  // namespace surfaces

// Defines a surface model's two exported entry points over the skeleton.
#define TESTMODELS_SURFACE_MODEL(Model, Surface)                                                \
  TESTMODELS_DECLARE_MODEL(Model);                                                              \
  void Model##SizeInit_(void* typeArg, void*, void*, void*, void*, void*, std::int32_t* intData, \
                        void* ctxArg) {                                                         \
    surfaces::sizeGrid(typeArg, intData, ctxArg);                                               \
  }                                                                                             \
  void Model##Simul_(void* typeArg, void*, void*, void*, void*, void*, double* realData,        \
                     double* resultData, std::int32_t* intData, void* ctxArg) {                \
    surfaces::evaluateSurface<Surface>(typeArg, realData, resultData, intData, ctxArg);         \
  }
