// Whole entry-point calls as the calling rules describe them, one element
// at a time through the host's memory: the curves read their count before
// every point and their parameters and abscissa for every point; the
// surfaces read their coefficients and coordinates for every point and
// their ends after the grid. The three host arrays may overlap one another
// however a test lays them out, so a store that lands on something read
// later is seen there, exactly as the rules order it.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace reference {

// What a lookup names: the group (0 property, 1 input array, 2 output
// array, 3 variable array, the order of the host's four lookups) and the
// identifier within it.
enum ItemGroup : int { kProperty = 0, kInput = 1, kOutput = 2, kVariable = 3 };

// The offset the host gives an item.
using OffsetOf = std::function<std::int32_t(ItemGroup group, int identifier)>;

struct HostMemory {
  void* realData;
  void* resultData;
  void* intData;
};

struct CurveModel {
  std::string_view prefix;
  std::vector<int> parameterProperties;  // x1, x2, ... in lookup order
  double (*value)(double t, const double* x);
};

// A curve of kCurveReferences; nullptr for any other prefix.
const CurveModel* curveModel(std::string_view prefix);

// A surface's formula from kSurfaceReferences; nullptr for any other prefix.
using SurfaceFormula = double (*)(double x, double y, const double* c);
SurfaceFormula surfaceFormula(std::string_view prefix);

// <Model>Simul_ of a curve.
void simulCurve(const CurveModel& model, const OffsetOf& offsetOf, const HostMemory& memory);

// <Model>SizeInit_ of a surface: nx·ny, wrapped to 32 bits, at property 10.
void sizeSurface(const OffsetOf& offsetOf, void* intData);

// <Model>Simul_ of a surface of kSurfaceReferences (false for any other
// prefix).
bool simulSurface(std::string_view prefix, const OffsetOf& offsetOf, const HostMemory& memory);

}  // namespace reference
