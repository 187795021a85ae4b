#include "tests/CurveLayouts.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "reference/ReferenceCall.h"
#include "tests/ModuleUnderTest.h"

namespace testing_support {

host::CallLayout curveLayout(const std::string& model, std::int32_t count,
                             std::span<const double> parameters, std::span<const double> t,
                             std::size_t outputLength) {
  // The property numbers from the reference, written from the published
  // interface rather than taken from the module's or the catalog's list,
  // so a wrong order in either shows.
  const std::vector<int>& properties =
      reference::curveModel(host::findModel(model)->prefix)->parameterProperties;
  if (parameters.size() != properties.size()) throw std::invalid_argument("parameter count");
  host::CallLayout layout;
  layout.setIntegerProperty(13, count);
  for (std::size_t k = 0; k < parameters.size(); ++k) layout.setRealProperty(properties[k], parameters[k]);
  layout.setInputArray(1, t);
  layout.addOutputArray(1, outputLength);
  return layout;
}

double curveValue(const std::string& model, std::span<const double> parameters, double t) {
  const double abscissa[] = {t};
  host::CallLayout layout = curveLayout(model, 1, parameters, abscissa, 1);
  callSimul(entries(host::findModel(model)->prefix), layout);
  EXPECT_EQ(layout.damage(), std::vector<std::string>{});
  return layout.outputArray(1)[0];
}

}  // namespace testing_support
