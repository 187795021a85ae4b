// The fit's verdicts through its model-function seam: small residual
// problems whose ends are known by hand, one per way a fit can end; the
// verdict rules on their own where no small problem reaches a case; and the
// minima table's comparison with its published values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/support/ModuleUnderTest.h"
#include "fit/CurveFit.h"
#include "fit/FitVerdict.h"
#include "modelhost/MinimaTable.h"

namespace {

using fit::FitResult;
using fit::FitVerdict;

// A model over t computed in the test: values(parameters, t) -> y.
using Formula = std::function<double(std::span<const double>, double)>;

struct SeamCase {
  const char* name;
  Formula formula;
  std::vector<double> t, y, start;
  int budget;  // 0: the default
  FitVerdict expected;
  std::vector<std::string> mentions;  // in the message
  // For a minimum: the hand-derived parameters; for a run-off: the sum of
  // squares' limit. Empty / NaN when not checked.
  std::vector<double> parameters;
  double sumOfSquares;
};

void PrintTo(const SeamCase& c, std::ostream* os) { *os << c.name; }

FitResult fitSeam(const SeamCase& c) {
  std::vector<double> values(c.t.size());
  const fit::CurveFunction model = [&](std::span<const double> x) {
    for (std::size_t i = 0; i < c.t.size(); ++i) values[i] = c.formula(x, c.t[i]);
    return std::span<const double>(values);
  };
  std::vector<std::string> names;
  for (std::size_t j = 0; j < c.start.size(); ++j) names.push_back("x" + std::to_string(j + 1));
  return fit::fitCurveFunction(model, {c.t, c.y}, c.start, names,
                                    fit::FitSettings{c.budget});
}

class FitSeam : public testing::TestWithParam<SeamCase> {};

TEST_P(FitSeam, EndsWithTheKnownVerdict) {
  const SeamCase& c = GetParam();
  const FitResult fit = fitSeam(c);
  EXPECT_EQ(fit::verdictName(fit.verdict), std::string(fit::verdictName(c.expected)))
      << fit.message;
  EXPECT_EQ(fit.converged, c.expected == FitVerdict::minimum);
  EXPECT_EQ(fit.message.find('\n'), std::string::npos);
  for (const std::string& word : c.mentions) {
    EXPECT_NE(fit.message.find(word), std::string::npos) << word << " in: " << fit.message;
  }
  for (std::size_t j = 0; j < c.parameters.size(); ++j) {
    EXPECT_NEAR(fit.fitted[j], c.parameters[j], 1e-9) << "x" << j + 1;
  }
  if (!std::isnan(c.sumOfSquares)) {
    EXPECT_NEAR(fit.sumOfSquares(), c.sumOfSquares, 1e-6 * c.sumOfSquares);
  }
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

double line(std::span<const double> x, double t) { return x[0] + x[1] * t; }

INSTANTIATE_TEST_SUITE_P(
    Cases, FitSeam,
    testing::Values(
        // Least squares line through (0,1), (1,3), (2,2), (3,5): slope
        // Sxy/Sxx = 5.5/5, intercept 2.75 − 1.1·1.5; residuals −0.1, 0.8,
        // −1.3, 0.6.
        SeamCase{"Success", line, {0, 1, 2, 3}, {1, 3, 2, 5}, {0, 0}, 0, FitVerdict::minimum,
                 {"converged"}, {1.1, 1.1}, 2.7},
        // e^(−1000·t) is 0 for every t here: x2 and x3 cannot move.
        SeamCase{"UnderflowFreezes",
                 [](std::span<const double> x, double t) { return x[0] + x[1] * std::exp(-x[2] * t); },
                 {1, 2, 3, 4, 5, 6}, {3, 2, 1.5, 1.2, 1.1, 1}, {1, 1, 1000}, 0, FitVerdict::frozen,
                 {"x2, x3 never moved", "underflow"}, {}, kNaN},
        // The best slope through (1,1), (2,0), (3,0), (4,1) is 0, which
        // t/x2 reaches only as x2 runs off; the sum of squares tends to
        // that of the mean, 1.
        SeamCase{"DivergenceRunsOff",
                 [](std::span<const double> x, double t) { return x[0] + t / x[1]; },
                 {1, 2, 3, 4}, {1, 0, 0, 1}, {0, 1}, 0, FitVerdict::runaway,
                 {"x2 = ", "run off towards infinity", "approaches 1"}, {}, 1.0},
        SeamCase{"NonFiniteAtTheStart",
                 [](std::span<const double> x, double t) { return std::sqrt(x[0]) * t; },
                 {1, 2, 3}, {1, 2, 3}, {-1}, 0, FitVerdict::nonFiniteStart,
                 {"infinite or NaN at the start"}, {}, kNaN},
        // Finite at the start and nowhere else: every trial is rejected.
        SeamCase{"NonFiniteEverywhereElse",
                 [](std::span<const double> x, double t) { return x[0] == 2 ? t : kNaN; },
                 {1, 2, 3}, {0, 0, 0}, {2}, 0, FitVerdict::noReduction,
                 {"no trial point lowered", "infinite or NaN"}, {}, kNaN},
        SeamCase{"StallsOnTheBudget", line, {0, 1, 2, 3}, {1, 3, 2, 5}, {0, 0}, 3,
                 FitVerdict::budget, {"budget of 3", "--budget"}, {}, kNaN},
        // A slope of 1/5000 with a little scatter: x2 grows 5000-fold from
        // its start and is a minimum there all the same, since farther out
        // (and along the valley) the sum of squares rises.
        SeamCase{"FarFromItsStartStillAMinimum",
                 [](std::span<const double> x, double t) { return x[0] + t / x[1]; },
                 {1, 2, 3, 4, 5, 6},
                 {1 + 1 / 5000.0 + 1e-4, 1 + 2 / 5000.0 - 1e-4, 1 + 3 / 5000.0 + 1e-4, 1 + 4 / 5000.0 - 1e-4,
                  1 + 5 / 5000.0 + 1e-4, 1 + 6 / 5000.0 - 1e-4},
                 {0, 1}, 0, FitVerdict::minimum, {"converged"}, {}, kNaN}),
    [](const testing::TestParamInfo<SeamCase>& info) { return std::string(info.param.name); });

// Evidence of a fit that stopped short of a stationary point.
fit::FitEvidence stoppedShort() {
  fit::FitEvidence e;
  e.names = {"x1", "x2"};
  e.start = {1, 1};
  e.fitted = {2, 3};
  e.initialNorm = std::sqrt(10.0);
  e.finalNorm = std::sqrt(5.0);
  e.initialSumOfSquares = 10;
  e.finalSumOfSquares = 5;
  e.budget = 4000;
  e.evaluations = 100;
  e.zeroColumn = {false, false};
  e.grewLarge = {false, false};
  e.gradientCosine = 1e-3;
  return e;
}

TEST(FitVerdictRules, StationaryUpToAGradientCosineOfOneInAMillion) {
  // The documented threshold, on either side of it.
  fit::FitEvidence e = stoppedShort();
  e.gradientCosine = 0.9e-6;
  EXPECT_EQ(fit::judgeFit(e).kind, FitVerdict::minimum);
  e.gradientCosine = 1.1e-6;
  EXPECT_EQ(fit::judgeFit(e).kind, FitVerdict::stalled);
}

TEST(FitVerdictRules, NonZeroGradientIsAStallNotAMinimum) {
  fit::FitEvidence e = stoppedShort();
  EXPECT_EQ(fit::judgeFit(e).kind, FitVerdict::stalled);
  e.gradientCosine = kNaN;
  EXPECT_EQ(fit::judgeFit(e).kind, FitVerdict::stalled);
  e.gradientCosine = fit::kStationaryCosine / 2;
  EXPECT_EQ(fit::judgeFit(e).kind, FitVerdict::minimum);
}

TEST(FitVerdictRules, NoReductionAwayFromAStationaryStartIsAFailure) {
  fit::FitEvidence e = stoppedShort();
  e.finalSumOfSquares = e.initialSumOfSquares;
  e.finalNorm = e.initialNorm;
  EXPECT_EQ(fit::judgeFit(e).kind, FitVerdict::noReduction);
  // A start already at the minimum stays there, and that is a success.
  e.gradientCosine = 0;
  EXPECT_EQ(fit::judgeFit(e).kind, FitVerdict::minimum);
}

TEST(FitVerdictRules, InfiniteParametersAreNeverAMinimum) {
  fit::FitEvidence e = stoppedShort();
  e.gradientCosine = 0;
  e.fitted[1] = -std::numeric_limits<double>::infinity();
  const fit::Verdict verdict = fit::judgeFit(e);
  EXPECT_EQ(verdict.kind, FitVerdict::runaway);
  EXPECT_NE(verdict.message.find("x2 became infinite"), std::string::npos) << verdict.message;
}

// The minima table's comparison, fed a fit that ended at a given sum of
// squares with a given verdict.
FitResult endedAt(double sumOfSquares, FitVerdict verdict) {
  FitResult fit;
  fit.finalNorm = std::sqrt(sumOfSquares);
  fit.verdict = verdict;
  fit.converged = verdict == FitVerdict::minimum;
  return fit;
}

TEST(MinimaComparison, AWrongPublishedValueFailsTheRow) {
  const modelhost::ReferenceStart right{"x0", {1, 1, 1}, FitVerdict::minimum, 8.21487e-3, 1e-5, "test"};
  const FitResult fit = endedAt(8.214877306579e-3, FitVerdict::minimum);
  EXPECT_TRUE(modelhost::meetsReference(right, fit));
  modelhost::ReferenceStart wrong = right;
  wrong.sumOfSquares = 8.21497e-3;  // one unit off in the fifth digit
  EXPECT_FALSE(modelhost::meetsReference(wrong, fit));
}

TEST(MinimaComparison, TheRightValueWithTheWrongVerdictFailsTheRow) {
  const modelhost::ReferenceStart reference{"10 x0", {10, 10, 10}, FitVerdict::runaway, 17.4286,
                                            1e-5, "test"};
  EXPECT_TRUE(modelhost::meetsReference(reference, endedAt(17.428694, FitVerdict::runaway)));
  EXPECT_FALSE(modelhost::meetsReference(reference, endedAt(17.428694, FitVerdict::minimum)));
  EXPECT_FALSE(modelhost::meetsReference(reference, endedAt(17.4296, FitVerdict::runaway)));
}

TEST(MinimaComparison, EveryPublishedRowOfTheTableIsMet) {
  // The table as modelhost minima runs it, against the module.
  for (const modelhost::MinimaRow& row : modelhost::runMinimaTable(testing_support::module())) {
    EXPECT_TRUE(row.met) << row.prefix << " from " << row.reference.label << ": "
                         << row.fit.message;
  }
}

}  // namespace
