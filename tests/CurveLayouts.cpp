#include "tests/CurveLayouts.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <vector>

#include "tests/ModuleUnderTest.h"

namespace testing_support {

namespace {

// The property that carries each of x1, x2, ..., as the host numbers them:
// written here from the published interface, not taken from the module's
// or the catalog's list, so a wrong order in either shows.
const std::vector<int>& parameterProperties(const std::string& model) {
  static const std::map<std::string, std::vector<int>> properties{
      {"Osb1", {15, 18, 19, 20, 21}},
      {"Osb2", {15, 18, 19, 20, 21, 22, 23, 24, 25, 16, 17}},
      {"Bard", {15, 18, 19}},
  };
  return properties.at(host::findModel(model)->prefix);
}

}  // namespace

host::CallLayout curveLayout(const std::string& model, std::int32_t count,
                             std::span<const double> parameters, std::span<const double> t,
                             std::size_t outputLength) {
  const std::vector<int>& properties = parameterProperties(model);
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
