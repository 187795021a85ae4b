// How close the fits come to the exact minimisers (computed apart from the
// fitter, tests/ExactMinima.h): from the standard starts every parameter to
// at least 8 significant digits, and Osborne 1 from 10 x0 and from NIST's
// Start 1 to at least 7. LRE = −log10(|fitted − exact| / |exact|).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "host/CurveCall.h"
#include "host/ModelCatalog.h"
#include "tests/fit/ExactMinima.h"
#include "tests/support/ModuleUnderTest.h"
#include "modelhost/CurveData.h"
#include "fit/CurveFit.h"

namespace {

using testing_support::ExactMinimum;

double lre(double fitted, long double exact) {
  const long double error = std::fabs(static_cast<long double>(fitted) - exact) / std::fabs(exact);
  return error == 0 ? 20.0 : static_cast<double>(-std::log10(error));
}

const ExactMinimum& exactFor(const std::string& prefix) {
  for (const ExactMinimum& row : testing_support::exactMinima()) {
    if (row.prefix == prefix) return row;
  }
  throw std::invalid_argument(prefix);
}

fit::FitResult fitFrom(const std::string& prefix, const std::vector<double>& start) {
  const host::ModelSpec& model = *host::findModel(prefix);
  const modelhost::CurveData data = modelhost::builtinCurveData(model.dataFile);
  return fit::fitCurve(testing_support::entries(prefix), model, {data.t, data.y}, start);
}

// Every parameter's LRE at least `digits`, and the sum of squares that of
// the exact minimiser to 1e-10 relative (which also holds the two builds'
// final norms within 1e-10 of each other).
void expectExactMinimum(const fit::FitResult& fit, const ExactMinimum& exact, double digits) {
  ASSERT_TRUE(fit.converged) << fit.message;
  for (std::size_t j = 0; j < exact.parameters.size(); ++j) {
    EXPECT_GE(lre(fit.fitted[j], exact.parameters[j]), digits)
        << "x" << j + 1 << " = " << fit.fitted[j];
  }
  EXPECT_GE(lre(fit.sumOfSquares(), exact.sumOfSquares), 10) << fit.sumOfSquares();
}

class StandardStart : public testing::TestWithParam<const char*> {};

TEST_P(StandardStart, EveryParameterToEightDigits) {
  const host::ModelSpec& model = *host::findModel(GetParam());
  expectExactMinimum(fitFrom(GetParam(), host::startValues(model)), exactFor(GetParam()), 8);
}

INSTANTIATE_TEST_SUITE_P(Curves, StandardStart, testing::Values("Osb1", "Osb2", "Bard"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

// Osborne 1 has a twin minimum with (x2, x4) and (x3, x5) swapped; which
// one a fit reaches depends on the path, both are the certified minimum.
fit::FitResult asCertifiedTwin(fit::FitResult fit) {
  if (fit.fitted[3] > fit.fitted[4]) {
    std::swap(fit.fitted[1], fit.fitted[2]);
    std::swap(fit.fitted[3], fit.fitted[4]);
  }
  return fit;
}

struct HardStart {
  const char* name;
  std::vector<double> start;
};

void PrintTo(const HardStart& hard, std::ostream* os) { *os << hard.name; }

class Osborne1HardStart : public testing::TestWithParam<HardStart> {};

// Both take thousands of trial points at which the model overflows; each
// must be a rejected step, not the end of the fit.
TEST_P(Osborne1HardStart, ReachesTheCertifiedMinimumWithinTheBudget) {
  const fit::FitResult fit = fitFrom("Osb1", GetParam().start);
  EXPECT_LE(fit.evaluations, fit.budget + 11);
  expectExactMinimum(asCertifiedTwin(fit), exactFor("Osb1"), 7);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, Osborne1HardStart,
    testing::Values(HardStart{"TenTimesX0", {5, 15, -10, 0.1, 0.2}},
                    HardStart{"NistStart1", {50, 150, -100, 1, 2}}),
    [](const testing::TestParamInfo<HardStart>& info) { return std::string(info.param.name); });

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
