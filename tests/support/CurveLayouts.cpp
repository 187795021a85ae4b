#include "tests/support/CurveLayouts.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "host/CallRecipes.h"
#include "reference/ReferenceCall.h"
#include "tests/support/ModuleUnderTest.h"

namespace testing_support {

host::CallLayout curveLayout(const std::string& model, std::int32_t count,
                             std::span<const double> parameters, std::span<const double> t,
                             std::size_t outputLength) {
  // The property numbers from the reference, written from the published
  // interface rather than taken from the module's or the catalog's list,
  // so a wrong order in either shows.
  const reference::CurveModel* curve = reference::curveModel(host::findModel(model)->prefix);
  if (!curve) throw std::logic_error(model + " has no reference in its folder's <Unit>Reference.h");
  return host::layOutCurveCall(
      {.count = count,
       .parameterProperties = curve->parameterProperties,
       .parameters = parameters,
       .abscissae = t,
       .outputLength = outputLength});
}

double curveValue(const std::string& model, std::span<const double> parameters, double t) {
  const double abscissa[] = {t};
  host::CallLayout layout = curveLayout(model, 1, parameters, abscissa, 1);
  callSimul(entries(host::findModel(model)->prefix), layout);
  EXPECT_EQ(layout.damage(), std::vector<std::string>{});
  return layout.outputArray(1)[0];
}

}  // namespace testing_support
