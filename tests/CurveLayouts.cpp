#include "tests/CurveLayouts.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/ModuleUnderTest.h"

namespace testing_support {

host::CallLayout curveLayout(const std::string& model, std::int32_t count,
                             std::span<const double> parameters, std::span<const double> t,
                             std::size_t outputLength) {
  const host::ModelSpec& curve = *host::findModel(model);
  if (parameters.size() != curve.parameters.size()) throw std::invalid_argument("parameter count");
  host::CallLayout layout;
  layout.setIntegerProperty(13, count);
  for (std::size_t k = 0; k < parameters.size(); ++k) {
    layout.setRealProperty(curve.parameters[k].property, parameters[k]);
  }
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
