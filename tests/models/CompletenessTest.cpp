// Every model of the catalog has its test expectations, each aspect of
// them: a model added without one would otherwise pass every aspect test
// that has no row for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/ModelCatalog.h"
#include "reference/ReferenceCall.h"
#include "description/ModelExpectations.h"

namespace {

using testing_support::ModelExpectations;

// The aspects the model's expectations lack, for the message.
std::vector<std::string> missingAspects(const host::ModelSpec& model, const ModelExpectations& e) {
  const bool curve = model.kind == host::ModelKind::curve;
  std::vector<std::string> missing;
  const auto require = [&missing](bool present, const char* aspect) {
    if (!present) missing.push_back(aspect);
  };
  require(curve ? reference::curveModel(model.prefix) != nullptr
                : reference::surfaceFormula(model.prefix) != nullptr,
          "a reference formula (<Unit>Reference.h)");
  require(e.catalog.alias != nullptr, "catalog facts");
  require(!e.values.empty(), "value rows");
  require(curve ? !e.lookups.empty() : !e.contractCoefficients.empty(), "contract rows");
  require(!e.aliasing.parameters.empty() && (!curve || e.aliasing.abscissae.size() == 5),
          "aliasing rows");
  require(e.defaultOutput.rows > 0, "default output rows");
  if (curve) require(e.extendedPrecision.formula != nullptr, "extended-precision rows");
  if (!curve) {
    require(e.surfaceFit.has_value() && e.exactMinimum && e.exactUncertainty,
            "a surface fit and its exact minimum (exact_minimum.py)");
  }
  if (!model.dataFile.empty()) {
    require(e.published.has_value(), "published results");
    require(e.exactMinimum.has_value(), "the exact minimum (exact_minimum.py)");
    require(e.accuracy.has_value() && e.accuracy->correlationTolerance > 0 && e.accuracy->sumOfSquaresDigits > 0,
            "accuracy floors (with the correlations' tolerance and the sum of squares' digits)");
    require(e.optionScenarios.has_value() && e.optionScenarios->boundAt > 0 && e.optionScenarios->startAt > 0,
            "option scenarios (where to fix, bound and start a parameter)");
  }
  return missing;
}

TEST(Completeness, EveryModelHasEveryAspectOfItsExpectations) {
  ASSERT_FALSE(host::models().empty());
  for (const host::ModelSpec& model : host::models()) {
    const std::string file = model.folder + "/" + model.unit + "Expectations.cpp";
    const ModelExpectations* expectations = testing_support::expectationsFor(model.prefix);
    if (!expectations) {
      ADD_FAILURE() << model.prefix << ": no test expectations (" << file << ")";
      continue;
    }
    std::string lacks;
    for (const std::string& aspect : missingAspects(model, *expectations)) {
      lacks += (lacks.empty() ? "" : ", ") + aspect;
    }
    EXPECT_EQ(lacks, "") << model.prefix << ": " << file << " lacks " << lacks;
  }
}

}  // namespace
