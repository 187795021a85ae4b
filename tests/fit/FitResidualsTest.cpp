// The residuals of one evaluation, over a model whose values come in two
// segments (as a surface's blocks do): r = y − f unweighted, (y − f)·w
// weighted, exact for values chosen so; and the answer whether all are
// finite, for NaN and either infinity anywhere in either segment.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <span>
#include <vector>

#include "fit/FitEngine.h"
#include "fit/FitProblem.h"

namespace {

// y_i = i + 1, f_i = i/4: y − f = 1 + 3i/4, exact in doubles.
const std::vector<double> kY{1, 2, 3, 4, 5, 6, 7};
const std::vector<double> kF{0, 0.25, 0.5, 0.75, 1, 1.25, 1.5};
const std::vector<double> kPlain{1, 1.75, 2.5, 3.25, 4, 4.75, 5.5};
constexpr std::size_t kFirstSegment = 3;

struct TwoSegments {
  std::vector<double> f = kF;
  fit::ModelFunction function() {
    return [this](std::span<const double>) {
      fit::ModelValues values;
      values.append(std::span<const double>(f).first(kFirstSegment));
      values.append(std::span<const double>(f).subspan(kFirstSegment));
      return values;
    };
  }
};

struct Evaluated {
  bool finite;
  fit::Vector r;
  double plainNorm;
};

Evaluated evaluate(TwoSegments& model, std::vector<double> weights) {
  const fit::ModelFunction function = model.function();
  const fit::FitData data{kY};
  fit::Problem problem{&function, &data, std::move(weights), {1.0}, {}, {}, 1000};
  fit::Vector r(static_cast<Eigen::Index>(kY.size()));
  const bool finite = fit::residualsAt(problem, problem.whole, r);
  return {finite, r, problem.plainNorm(r)};
}

TEST(FitResiduals, UnweightedTheyAreYMinusFAndWeightedTimesTheWeights) {
  // ||y − f||² = Σ (1 + 3i/4)² = 89.6875 over i = 0 … 6
  const double plainNorm = std::sqrt(89.6875);
  TwoSegments model;
  const Evaluated unweighted = evaluate(model, {});
  EXPECT_TRUE(unweighted.finite);
  for (std::size_t i = 0; i < kY.size(); ++i) EXPECT_EQ(unweighted.r[static_cast<Eigen::Index>(i)], kPlain[i]) << i;
  EXPECT_DOUBLE_EQ(unweighted.plainNorm, plainNorm);
  const Evaluated weighted = evaluate(model, std::vector<double>(kY.size(), 2.0));
  EXPECT_TRUE(weighted.finite);
  for (std::size_t i = 0; i < kY.size(); ++i) EXPECT_EQ(weighted.r[static_cast<Eigen::Index>(i)], 2 * kPlain[i]) << i;
  EXPECT_DOUBLE_EQ(weighted.plainNorm, plainNorm);
}

TEST(FitResiduals, ANonFiniteValueAnywhereIsTold) {
  const double inf = std::numeric_limits<double>::infinity();
  for (const double bad : {std::numeric_limits<double>::quiet_NaN(), inf, -inf}) {
    // The first and last of each segment and one inside the second.
    for (const std::size_t at : {std::size_t{0}, kFirstSegment - 1, kFirstSegment, std::size_t{5}, kY.size() - 1}) {
      for (const bool weighted : {false, true}) {
        TwoSegments model;
        model.f[at] = bad;
        const Evaluated result = evaluate(model, weighted ? std::vector<double>(kY.size(), 2.0) : std::vector<double>{});
        EXPECT_FALSE(result.finite) << bad << " at " << at << (weighted ? ", weighted" : "");
      }
    }
  }
  // Negative residuals, a zero one and the largest finite one are finite.
  TwoSegments model;
  model.f[0] = 3;
  model.f[kFirstSegment] = kY[kFirstSegment];
  model.f[kY.size() - 1] = -std::numeric_limits<double>::max();
  EXPECT_TRUE(evaluate(model, {}).finite);
  model.f[kY.size() - 1] = -std::numeric_limits<double>::max() / 4;  // twice it stays finite
  EXPECT_TRUE(evaluate(model, std::vector<double>(kY.size(), 2.0)).finite);
}

}  // namespace
