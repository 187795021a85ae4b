// modelhost minima: each curve with built-in data fitted from its standard
// start and from the harder starts of its description, each end compared
// with what is published or certified for it.
#pragma once

#include <string>
#include <vector>

#include "fit/CurveFit.h"
#include "host/ModelCatalog.h"
#include "host/ModuleLoader.h"

namespace modelhost {

// One start and what its fit should end at.
struct ReferenceStart {
  std::string label;  // "x0", "10 x0", "NIST MGH17 start 1"
  std::vector<double> values;
  fit::FitVerdict expected;
  // The published or certified sum of squares: the minimum, or for an
  // expected run-off the published limit there; relative tolerance.
  double sumOfSquares;
  double tolerance;
  std::string source;
};

// The rows of a curve's description: x0 first, then its harder starts.
std::vector<ReferenceStart> referenceStarts(const host::ModelSpec& model);

struct MinimaRow {
  std::string prefix;
  ReferenceStart reference;
  fit::FitResult fit;
  bool met = false;
};

// Whether the fit ended as expected: the expected verdict, and for a
// minimum or a run-off the sum of squares within the reference's tolerance
// of its published value. (Frozen ends have no published value: the
// minimum is shown for comparison only.)
bool meetsReference(const ReferenceStart& reference, const fit::FitResult& fit);

std::vector<MinimaRow> runMinimaTable(const host::ModelModule& module);

std::string minimaText(const std::vector<MinimaRow>& rows);
std::string minimaJson(const std::vector<MinimaRow>& rows);

}  // namespace modelhost
