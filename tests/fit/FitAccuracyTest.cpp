// How close the fits come to the exact minimisers (computed apart from the
// fitter by scripts/exact-minima.py, in each model's expectations): every
// parameter to the model's floor of significant digits from its standard
// start and from the harder starts it names. LRE = −log10(|fitted − exact|
// / |exact|).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "fit/CurveFit.h"
#include "host/CurveCall.h"
#include "host/ModelCatalog.h"
#include "modelhost/CurveData.h"
#include "tests/models/ModelExpectations.h"
#include "tests/support/ModuleUnderTest.h"

namespace {

using testing_support::ModelExpectations;

double lre(double fitted, long double exact) {
  const long double error = std::fabs(static_cast<long double>(fitted) - exact) / std::fabs(exact);
  return error == 0 ? 20.0 : static_cast<double>(-std::log10(error));
}

fit::FitResult fitFrom(const std::string& prefix, const std::vector<double>& start) {
  const host::ModelSpec& model = *host::findModel(prefix);
  const modelhost::CurveData data = modelhost::builtinCurveData(model.dataFile);
  return fit::fitCurve(testing_support::entries(prefix), model, {data.t, data.y}, start);
}

// Every parameter's LRE at least `digits`, and the sum of squares that of
// the exact minimiser to 1e-10 relative (which also holds the two builds'
// final norms within 1e-10 of each other).
void expectExactMinimum(fit::FitResult fit, const ModelExpectations& model, double digits) {
  ASSERT_TRUE(fit.converged) << fit.message;
  if (model.accuracy->canonical) fit.fitted = model.accuracy->canonical(fit.fitted);
  const testing_support::ExactMinimum& exact = *model.exactMinimum;
  ASSERT_EQ(fit.fitted.size(), exact.parameters.size());
  for (std::size_t j = 0; j < exact.parameters.size(); ++j) {
    EXPECT_GE(lre(fit.fitted[j], exact.parameters[j]), digits)
        << "x" << j + 1 << " = " << fit.fitted[j];
  }
  EXPECT_GE(lre(fit.sumOfSquares(), exact.sumOfSquares), 10) << fit.sumOfSquares();
}

// One fit: a model, a start of its published results and the floor.
struct AccuracyCase {
  const ModelExpectations* model;
  testing_support::StartEnd start;
  double digits;
};

void PrintTo(const AccuracyCase& c, std::ostream* os) { *os << c.model->prefix << " " << c.start.name; }

std::vector<AccuracyCase> accuracyCases() {
  std::vector<AccuracyCase> cases;
  for (const ModelExpectations& model : testing_support::modelExpectations()) {
    if (!model.accuracy || !model.exactMinimum || !model.published) continue;
    for (const testing_support::StartEnd& start : model.published->starts) {
      if (start.name == "x0") cases.push_back({&model, start, model.accuracy->fromStandardStart});
      for (const auto& [name, digits] : model.accuracy->fromHardStarts) {
        if (name == start.name) cases.push_back({&model, start, digits});
      }
    }
  }
  return cases;
}

class FitAccuracy : public testing::TestWithParam<AccuracyCase> {};

// The hard starts take thousands of trial points at which the model
// overflows; each must be a rejected step, not the end of the fit.
TEST_P(FitAccuracy, EveryParameterToTheModelsFloor) {
  const fit::FitResult fit = fitFrom(GetParam().model->prefix, GetParam().start.values);
  EXPECT_LE(fit.evaluations, fit.budget + 2 * static_cast<int>(fit.fitted.size()) + 1);
  expectExactMinimum(fit, *GetParam().model, GetParam().digits);
}

INSTANTIATE_TEST_SUITE_P(Starts, FitAccuracy, testing::ValuesIn(accuracyCases()),
                         [](const testing::TestParamInfo<AccuracyCase>& info) {
                           std::string name = info.param.model->prefix + "_" + info.param.start.name;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

TEST(Osborne1HardStart, NistStart1NeedsRejectedSteps) {
  // The start itself is finite; the first trial steps from it are not.
  const host::ModelSpec& model = *host::findModel("Osb1");
  const modelhost::CurveData data = modelhost::builtinCurveData(model.dataFile);
  host::CurveCall call(testing_support::entries("Osb1"), model, data.t);
  int nonFinite = 0;
  const fit::CurveFunction counting = [&](std::span<const double> x) {
    const auto y = call.evaluate(x);
    for (double v : y) {
      if (!std::isfinite(v)) {
        ++nonFinite;
        break;
      }
    }
    return y;
  };
  const fit::FitResult fit = fit::fitCurveFunction(
      counting, {data.t, data.y}, {50, 150, -100, 1, 2}, fit::parameterNames(model));
  EXPECT_TRUE(fit.converged) << fit.message;
  EXPECT_GT(nonFinite, 0);
}

}  // namespace
