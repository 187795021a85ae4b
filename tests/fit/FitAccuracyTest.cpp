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
#include "input/CurveData.h"
#include "description/ModelExpectations.h"
#include "tests/support/Digits.h"
#include "tests/support/ModuleUnderTest.h"

namespace {

using testing_support::AccuracyFloors;
using testing_support::ModelExpectations;

using testing_support::lre;

fit::FitResult fitFrom(const std::string& prefix, const std::vector<double>& start) {
  const host::ModelSpec& model = *host::findModel(prefix);
  const input::CurveData data = input::builtinCurveData(model.dataFile);
  return fit::fitCurve(testing_support::entries(prefix), model, {data.t, data.y}, start);
}

// The least LRE over a set of values, with the index where it falls.
template <class Exact>
std::pair<double, std::size_t> leastLre(const std::vector<double>& fitted, const std::vector<Exact>& exact) {
  std::pair<double, std::size_t> least{99, 0};
  for (std::size_t j = 0; j < exact.size(); ++j) {
    const double digits = lre(fitted[j], static_cast<long double>(exact[j]));
    if (digits < least.first) least = {digits, j};
  }
  return least;
}

std::vector<double> standardErrorsOf(const fit::FitResult& fit) {
  std::vector<double> errors;
  for (const std::optional<double>& error : fit.standardErrors) errors.push_back(error.value_or(0));
  return errors;
}

// The parameters' and the standard errors' least LRE at least the floors,
// the degrees of freedom those of the exact minimiser, s and the sum of
// squares to the model's digits (which also hold the two builds' final
// norms that close to each other), and the correlations within the model's
// tolerance.
void expectExactFit(fit::FitResult fit, const ModelExpectations& model, const testing_support::DigitFloors& floors) {
  ASSERT_TRUE(fit.converged) << fit.message;
  if (model.accuracy->canonical) {
    // The twin's errors and correlations swap with its parameters.
    const std::vector<double> mapped = model.accuracy->canonical(fit.fitted);
    if (mapped != fit.fitted) {
      fit = fitFrom(model.prefix, mapped);
      ASSERT_TRUE(fit.converged) << fit.message;
    }
  }
  const testing_support::ExactMinimum& exact = *model.exactMinimum;
  ASSERT_EQ(fit.fitted.size(), exact.parameters.size());
  const auto [parameterDigits, worstParameter] = leastLre(fit.fitted, exact.parameters);
  EXPECT_GE(parameterDigits, floors.parameters) << "x" << worstParameter + 1 << " = " << fit.fitted[worstParameter];
  const AccuracyFloors& accuracy = *model.accuracy;
  ASSERT_GT(accuracy.sumOfSquaresDigits, 0) << model.prefix << ": no sumOfSquaresDigits";
  ASSERT_GT(accuracy.correlationTolerance, 0) << model.prefix << ": no correlationTolerance";
  EXPECT_GE(lre(fit.sumOfSquares(), exact.sumOfSquares), accuracy.sumOfSquaresDigits) << fit.sumOfSquares();
  if (!model.exactUncertainty) return;
  const testing_support::ExactUncertainty& uncertainty = *model.exactUncertainty;
  const std::vector<double> errors = standardErrorsOf(fit);
  const auto [errorDigits, worstError] = leastLre(errors, uncertainty.standardErrors);
  EXPECT_GE(errorDigits, floors.standardErrors) << "standard error of x" << worstError + 1 << " = " << errors[worstError];
  ASSERT_TRUE(fit.residualStandardDeviation.has_value());
  EXPECT_GE(lre(*fit.residualStandardDeviation, uncertainty.residualStandardDeviation), accuracy.sumOfSquaresDigits);
  EXPECT_EQ(fit.degreesOfFreedom, uncertainty.degreesOfFreedom);
  for (std::size_t a = 0; a < uncertainty.correlation.size(); ++a) {
    for (std::size_t b = 0; b < uncertainty.correlation.size(); ++b) {
      ASSERT_TRUE(fit.correlation[a][b].has_value()) << a << ", " << b;
      EXPECT_NEAR(*fit.correlation[a][b], static_cast<double>(uncertainty.correlation[a][b]),
                  accuracy.correlationTolerance)
          << a << ", " << b;
    }
  }
  // Against certified values too, where there are any (to their eleven digits).
  if (const auto& certified = model.certifiedUncertainty) {
    EXPECT_GE(leastLre(errors, certified->standardErrors).first, std::min(floors.standardErrors, 10.0));
    EXPECT_GE(lre(*fit.residualStandardDeviation, certified->residualStandardDeviation),
              std::min(accuracy.sumOfSquaresDigits, 10.0));
    EXPECT_EQ(fit.degreesOfFreedom, certified->degreesOfFreedom);
  }
}

// One fit: a model, a start of its published results and the floors.
struct AccuracyCase {
  const ModelExpectations* model;
  testing_support::StartEnd start;
  testing_support::DigitFloors floors;
};

void PrintTo(const AccuracyCase& c, std::ostream* os) { *os << c.model->prefix << " " << c.start.name; }

std::vector<AccuracyCase> accuracyCases() {
  std::vector<AccuracyCase> cases;
  for (const ModelExpectations& model : testing_support::modelExpectations()) {
    if (!model.accuracy || !model.exactMinimum || !model.published) continue;
#if defined(_WIN32)
    const testing_support::DigitFloors standard = model.accuracy->onWindows;
#else
    const testing_support::DigitFloors standard = model.accuracy->onLinux;
#endif
    for (const testing_support::StartEnd& start : model.published->starts) {
      if (start.name == "x0") cases.push_back({&model, start, standard});
      for (const auto& [name, floors] : model.accuracy->fromHardStarts) {
        if (name == start.name) cases.push_back({&model, start, floors});
      }
    }
  }
  return cases;
}

class FitAccuracy : public testing::TestWithParam<AccuracyCase> {};

// The hard starts take thousands of trial points at which the model
// overflows; each must be a rejected step, not the end of the fit.
TEST_P(FitAccuracy, ParametersAndStandardErrorsToTheModelsFloors) {
  const fit::FitResult fit = fitFrom(GetParam().model->prefix, GetParam().start.values);
  // Judging the end: the final call, three Jacobians of four calls per
  // parameter around two Gauss-Newton steps, a look farther out.
  EXPECT_LE(fit.evaluations, fit.budget + 3 * 4 * static_cast<int>(fit.fitted.size()) + 4);
  expectExactFit(fit, *GetParam().model, GetParam().floors);
}

std::string caseName(const testing::TestParamInfo<AccuracyCase>& info) {
  std::string name = info.param.model->prefix + "_" + info.param.start.name;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Starts, FitAccuracy, testing::ValuesIn(accuracyCases()), caseName);

// The starts whose first trial steps overflow the model: the start itself
// is finite, the trial points are not, and the fit still ends at the
// minimum.
std::vector<AccuracyCase> overflowingStarts() {
  std::vector<AccuracyCase> cases;
  for (const ModelExpectations& model : testing_support::modelExpectations()) {
    if (!model.published) continue;
    for (const testing_support::StartEnd& start : model.published->starts) {
      if (start.firstStepsOverflow) cases.push_back({&model, start, {}});
    }
  }
  return cases;
}

class OverflowingStart : public testing::TestWithParam<AccuracyCase> {};

TEST_P(OverflowingStart, NeedsRejectedStepsAndReachesTheMinimum) {
  const host::ModelSpec& model = *host::findModel(GetParam().model->prefix);
  const input::CurveData data = input::builtinCurveData(model.dataFile);
  host::CurveCall call(testing_support::entries(model.prefix), model, data.t);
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
  const fit::FitResult fit =
      fit::fitCurveFunction(counting, {data.t, data.y}, GetParam().start.values, fit::parameterNames(model));
  EXPECT_TRUE(fit.converged) << fit.message;
  EXPECT_GT(nonFinite, 0);
}

INSTANTIATE_TEST_SUITE_P(Starts, OverflowingStart, testing::ValuesIn(overflowingStarts()), caseName);

}  // namespace
