// What modelhost eval and grid print, worked out from a model's reference
// formula (reference/, each folder's <Unit>Reference.h) instead of the
// module: the formula written again from the published problem, which the
// module agrees with bit for bit. The tests of the program compare its
// output with these; so do the checks that run the program itself, through
// testmodels_reference_output.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/ModelCatalog.h"

namespace testing_support {

// The model's value at one point; a failure when its folder gives no
// reference formula.
double referenceValue(const host::ModelSpec& curve, const std::vector<double>& x, double t);
double referenceValue(const host::ModelSpec& surface, const std::vector<double>& c, double x, double y);

// eval's CSV: the header t,y and a row per abscissa.
std::string referenceEvalOutput(const host::ModelSpec& curve, const std::vector<double>& x,
                                const std::vector<double>& t);

// grid's CSV: the header x,y,z and a row per point, x fastest, each axis
// element i·((end − start)/(n − 1)) + start as the manual gives it.
struct GridRanges {
  std::int32_t nx = 21, ny = 21;  // grid's defaults
  double xStart = -1, xEnd = 1, yStart = -1, yEnd = 1;
};
std::string referenceGridOutput(const host::ModelSpec& surface, const std::vector<double>& c,
                                const GridRanges& grid = {});

}  // namespace testing_support
