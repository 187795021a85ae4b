#include "tests/support/ReferenceOutput.h"

#include "reference/Formulas.h"
#include "reference/ReferenceCall.h"
#include "tests/support/NumberText.h"

namespace testing_support {

double referenceValue(const host::ModelSpec& curve, const std::vector<double>& x, double t) {
  const reference::CurveModel* formula = reference::curveModel(curve.prefix);
  if (!formula) throw std::runtime_error(curve.prefix + " has no reference formula in " + curve.folder);
  if (x.size() != formula->parameterProperties.size()) throw std::invalid_argument(curve.prefix + ": parameters");
  return formula->value(t, x.data());
}

double referenceValue(const host::ModelSpec& surface, const std::vector<double>& c, double x, double y) {
  const reference::SurfaceFormula formula = reference::surfaceFormula(surface.prefix);
  if (!formula) throw std::runtime_error(surface.prefix + " has no reference formula in " + surface.folder);
  if (c.size() != surface.parameters.size()) throw std::invalid_argument(surface.prefix + ": coefficients");
  return formula(x, y, c.data());
}

std::string referenceEvalOutput(const host::ModelSpec& curve, const std::vector<double>& x,
                                const std::vector<double>& t) {
  std::string csv = "t,y\n";
  for (double abscissa : t) {
    csv += printedNumber(abscissa) + "," + printedNumber(referenceValue(curve, x, abscissa)) + "\n";
  }
  return csv;
}

std::string referenceGridOutput(const host::ModelSpec& surface, const std::vector<double>& c,
                                const GridRanges& grid) {
  const double xStep = reference::axisStep(grid.nx, grid.xStart, grid.xEnd);
  const double yStep = reference::axisStep(grid.ny, grid.yStart, grid.yEnd);
  std::string csv = "x,y,z\n";
  for (std::int32_t j = 0; j < grid.ny; ++j) {
    const double y = reference::axisElement(j, yStep, grid.yStart);
    for (std::int32_t i = 0; i < grid.nx; ++i) {
      const double x = reference::axisElement(i, xStep, grid.xStart);
      csv += printedNumber(x) + "," + printedNumber(y) + "," + printedNumber(referenceValue(surface, c, x, y)) + "\n";
    }
  }
  return csv;
}

}  // namespace testing_support
