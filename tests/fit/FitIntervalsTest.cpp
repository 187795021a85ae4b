// The intervals of a fit against values known apart from the code: the t,
// normal, F and chi-square quantiles against R's qt, qnorm and qchisq and
// hand derivations; the Wald and profile intervals of the curves'
// published data against the 50-digit ones of scripts/exact-intervals.py
// (in the models' expectations) at 0.95 and 0.99; an end the data do not
// give (a saturating exponential whose rate the data bound below only),
// checked against the profile in closed form; and refits that fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "description/ModelExpectations.h"
#include "fit/CurveFit.h"
#include "fit/Intervals.h"
#include "fit/Profile.h"
#include "host/CurveCall.h"
#include "host/ModelCatalog.h"
#include "input/CurveData.h"
#include "tests/support/Digits.h"
#include "tests/support/ModuleUnderTest.h"

namespace {

using testing_support::lre;
using testing_support::ModelExpectations;

// R's qt(0.975, 28); the others as mpmath computes them at 30 digits
// (the t quantiles from the regularised incomplete beta function, the
// normal's and chi-square's from erfinv): qt(0.995, 28), qt(0.975, 4),
// qnorm(0.975), qchisq(0.95, 1).
constexpr double kRT97528 = 2.048407141795244;
constexpr double kT99528 = 2.7632624554614446;
constexpr double kT9754 = 2.7764451051977944;
constexpr double kNorm975 = 1.9599639845400542;
constexpr double kChisq951 = 3.8414588206941260;

TEST(Quantiles, TwoSidedAgreeWithROrMpmath) {
  EXPECT_GE(lre(fit::twoSidedQuantile({false, 28}, 0.95), kRT97528), 14.5);
  EXPECT_GE(lre(fit::twoSidedQuantile({false, 28}, 0.99), kT99528), 14.5);
  EXPECT_GE(lre(fit::twoSidedQuantile({false, 4}, 0.95), kT9754), 14.5);
  EXPECT_GE(lre(fit::twoSidedQuantile({true, 0}, 0.95), kNorm975), 14.5);
  EXPECT_GE(lre(fit::profileQuantile({true, 0}, 0.95), kChisq951), 14.5);
}

TEST(Quantiles, TheProfilesFQuantileIsTheSquareOfT) {
  for (const int dof : {1, 4, 12, 28, 54, 1000}) {
    for (const double level : {0.5, 0.95, 0.99}) {
      const double t = fit::twoSidedQuantile({false, dof}, level);
      EXPECT_GE(lre(fit::profileQuantile({false, dof}, level), static_cast<long double>(t) * t), 13) << dof << " " << level;
    }
  }
}

// P(|T| > t) in closed form: 1 − (2/π) atan(t) on one degree of freedom,
// 1 − t/sqrt(2 + t²) on two.
TEST(Quantiles, TailsInClosedForm) {
  for (const double t : {0.5, 1.0, 2.0, 10.0}) {
    EXPECT_GE(lre(fit::twoSidedTail({false, 1}, t), 1 - 2 / std::numbers::pi_v<long double> * std::atan(static_cast<long double>(t))), 13) << t;
    EXPECT_GE(lre(fit::twoSidedTail({false, 2}, -t), 1 - t / std::sqrt(2 + static_cast<long double>(t) * t)), 13) << t;
  }
  EXPECT_EQ(fit::twoSidedTail({false, 5}, 0), 1);
}

TEST(Quantiles, OnlyLevelsStrictlyBetweenZeroAndOne) {
  for (const double level : {0.0, 1.0, -0.5, 1.5, std::nan("")}) {
    EXPECT_FALSE(fit::validLevel(level)) << level;
    EXPECT_TRUE(std::isnan(fit::twoSidedQuantile({false, 10}, level))) << level;
  }
  EXPECT_TRUE(fit::validLevel(1e-300));
  EXPECT_TRUE(fit::validLevel(0.999999));
}

// Each curve with exact intervals, fitted to its data from x0.
std::vector<const ModelExpectations*> curvesWithIntervals() {
  std::vector<const ModelExpectations*> curves;
  for (const ModelExpectations& model : testing_support::modelExpectations()) {
    if (!model.exactIntervals.empty()) curves.push_back(&model);
  }
  return curves;
}

class CurveIntervals : public testing::TestWithParam<const ModelExpectations*> {
 protected:
  void SetUp() override {
    curve_ = host::findModel(GetParam()->prefix);
    ASSERT_NE(curve_, nullptr);
    data_ = input::builtinCurveData(curve_->dataFile);
    call_.emplace(testing_support::entries(GetParam()->prefix), *curve_, data_.t);
    call_->sizeInit();
    model_ = [this](std::span<const double> x) { return call_->evaluate(x); };
    parameters_ = fit::freeParameters(*curve_, GetParam()->catalog.starts);
    best_ = fit::fitModel(model_, {data_.y}, parameters_);
    ASSERT_TRUE(best_.converged) << best_.message;
  }

  const host::ModelSpec* curve_ = nullptr;
  input::CurveData data_;
  std::optional<host::CurveCall> call_;
  fit::ModelFunction model_;
  std::vector<fit::FitParameter> parameters_;
  fit::FitResult best_;
};

// The digits the ends must reach, just below what the builds reach (see
// docs/accuracy.md): the Wald ends those of the parameters and standard
// errors, 10.1 on Linux and 9.6 on Windows (whose exp moves the
// minimiser), unless a curve's expectations give fewer for its own
// (accuracy's waldEndDigits); the profile ends, where the sum of squares
// is flat in the other parameters, 12.3 to 14.9 on both.
#if defined(_WIN32)
constexpr double kWaldDigits = 9;
#else
constexpr double kWaldDigits = 9.5;
#endif
constexpr double kProfileDigits = 12;

double waldDigits(const ModelExpectations& model) {
  return model.accuracy && model.accuracy->waldEndDigits > 0 ? model.accuracy->waldEndDigits : kWaldDigits;
}

// Wald: the exact minimiser ± the script's 50-digit t quantile times the
// exact standard error; the fit's own, with Boost's quantile.
TEST_P(CurveIntervals, WaldEndsAgreeWithTheExactOnes) {
  const ModelExpectations& model = *GetParam();
  const double waldFloor = waldDigits(model);
  for (const testing_support::ExactIntervals& exact : model.exactIntervals) {
    double least = 99;
    const double level = static_cast<double>(exact.level);
    const fit::Inference inference = fit::inferenceOf(best_, level, false);
    EXPECT_GE(lre(inference.quantile, exact.quantile), 14.5) << level;
    for (std::size_t j = 0; j < best_.names.size(); ++j) {
      ASSERT_TRUE(inference.wald[j].has_value()) << best_.names[j];
      const long double estimate = model.exactMinimum->parameters[j];
      const long double half = exact.quantile * model.exactUncertainty->standardErrors[j];
      const double lower = lre(inference.wald[j]->lower, estimate - half);
      const double upper = lre(inference.wald[j]->upper, estimate + half);
      EXPECT_GE(lower, waldFloor) << best_.names[j] << " at " << level;
      EXPECT_GE(upper, waldFloor) << best_.names[j] << " at " << level;
      least = std::min({least, lower, upper});
    }
    std::printf("%s at %g: Wald ends to %.1f digits or more\n", model.prefix.c_str(), level, least);
  }
}

TEST_P(CurveIntervals, ProfileEndsAgreeWithTheExactOnes) {
  const ModelExpectations& model = *GetParam();
  for (const testing_support::ExactIntervals& exact : model.exactIntervals) {
    const double level = static_cast<double>(exact.level);
    const fit::Profile profile = fit::profileIntervals(model_, {data_.y}, parameters_, best_, level);
    ASSERT_EQ(profile.unavailable, "");
    ASSERT_EQ(exact.profile.size(), best_.names.size());
    double least = 99;
    int refits = 0;
    for (std::size_t j = 0; j < best_.names.size(); ++j) {
      ASSERT_TRUE(profile.intervals[j].has_value()) << best_.names[j];
      const fit::ProfileInterval& interval = *profile.intervals[j];
      // An end the exact profile does not reach is open in the fit too;
      // every other end is found, to the digits.
      const auto agrees = [&](const fit::ProfileEnd& end, long double expected, const char* which) {
        if (std::isinf(expected)) {
          EXPECT_EQ(end.kind, fit::EndKind::open) << best_.names[j] << " " << which << " at " << level << ": "
                                                  << end.value << " " << end.note;
          return;
        }
        ASSERT_EQ(end.kind, fit::EndKind::found) << best_.names[j] << " " << which << ": " << end.note;
        const double digits = lre(end.value, expected);
        EXPECT_GE(digits, kProfileDigits) << best_.names[j] << " " << which << " at " << level << ": " << end.value;
        least = std::min(least, digits);
      };
      agrees(interval.lower, exact.profile[j].first, "lower");
      agrees(interval.upper, exact.profile[j].second, "upper");
      EXPECT_GT(interval.refits, 1);
      EXPECT_GT(interval.evaluations, interval.refits);
      refits += interval.refits;
    }
    EXPECT_EQ(profile.refits, refits);
    // Printed for the record: the digits reached and the refits taken.
    std::printf("%s at %g: profile ends to %.1f digits or more, %d refits, %d evaluations\n", model.prefix.c_str(),
                level, least, profile.refits, profile.evaluations);
  }
}

INSTANTIATE_TEST_SUITE_P(Curves, CurveIntervals, testing::ValuesIn(curvesWithIntervals()),
                         [](const testing::TestParamInfo<const ModelExpectations*>& info) {
                           return info.param->prefix;
                         });

// y = a·(1 − e^(−b·t)) at t = 1 … 6, data that have risen by t = 2: the
// rate b has a minimum at a finite value, but as b → ∞ the curve tends to
// the constant a, whose best sum of squares is Σ(y − ȳ)², still below the
// 95 % level S0·(1 + t²/4). With b held the curve is linear in a, so the
// profile has the closed form P(b) = Σy² − (Σ y·g)²/Σ g², g = 1 − e^(−b·t).
const std::vector<double> kSaturationT{1, 2, 3, 4, 5, 6};
const std::vector<double> kSaturationY{0.88, 1.05, 0.94, 1.06, 0.95, 1.03};

fit::ModelValues saturation(std::span<const double> x, std::vector<double>& values) {
  values.resize(kSaturationT.size());
  for (std::size_t i = 0; i < kSaturationT.size(); ++i) values[i] = x[0] * (1 - std::exp(-x[1] * kSaturationT[i]));
  return fit::ModelValues(std::span<const double>(values));
}

long double closedFormProfile(long double b) {
  long double yy = 0, yg = 0, gg = 0;
  for (std::size_t i = 0; i < kSaturationT.size(); ++i) {
    const long double g = 1 - std::exp(-b * kSaturationT[i]);
    yy += kSaturationY[i] * static_cast<long double>(kSaturationY[i]);
    yg += kSaturationY[i] * g;
    gg += g * g;
  }
  return yy - yg * yg / gg;
}

TEST(ProfileEnds, OpenWhereTheDataDoNotBoundTheParameter) {
  std::vector<double> values;
  const fit::ModelFunction model = [&values](std::span<const double> x) { return saturation(x, values); };
  const std::vector<fit::FitParameter> parameters{{"a", 1}, {"b", 1}};
  const fit::FitResult best = fit::fitModel(model, {kSaturationY}, parameters);
  ASSERT_TRUE(best.converged) << best.message;
  ASSERT_EQ(best.degreesOfFreedom, 4);
  // The premise, by hand: the limit Σ(y − ȳ)² lies below the level.
  long double mean = 0, limit = 0;
  for (const double y : kSaturationY) mean += y / 6.0L;
  for (const double y : kSaturationY) limit += (y - mean) * (y - mean);
  const long double target = best.chiSquare * (1 + kT9754 * kT9754 / 4);
  ASSERT_LT(limit, target);
  ASSERT_GT(limit, best.chiSquare);

  const fit::Profile profile = fit::profileIntervals(model, {kSaturationY}, parameters, best, 0.95);
  EXPECT_GE(lre(profile.target, target), 12);
  ASSERT_TRUE(profile.intervals[1].has_value());
  const fit::ProfileInterval& rate = *profile.intervals[1];
  EXPECT_EQ(rate.upper.kind, fit::EndKind::open) << rate.upper.note;
  EXPECT_TRUE(std::isnan(rate.upper.value));
  EXPECT_NE(rate.upper.note.find("the data do not bound b above"), std::string::npos) << rate.upper.note;
  // The lower end is where the closed-form profile reaches the level.
  ASSERT_EQ(rate.lower.kind, fit::EndKind::found) << rate.lower.note;
  EXPECT_LT(rate.lower.value, best.fitted[1]);
  EXPECT_GE(lre(static_cast<double>(closedFormProfile(rate.lower.value)), target), 10) << rate.lower.value;
  EXPECT_GT(rate.refits, 3);
}

// A lower bound that the profile reaches before the level: open on that
// side, saying so; the bound is never reported as the end.
TEST(ProfileEnds, OpenBeforeABoundThatDoesNotBind) {
  std::vector<double> values;
  const fit::ModelFunction model = [&values](std::span<const double> x) { return saturation(x, values); };
  const fit::FitResult free = fit::fitModel(model, {kSaturationY}, {{"a", 1}, {"b", 1}});
  ASSERT_TRUE(free.converged) << free.message;
  const fit::Profile freeProfile = fit::profileIntervals(model, {kSaturationY}, {{"a", 1}, {"b", 1}}, free, 0.95);
  ASSERT_EQ(freeProfile.intervals[1]->lower.kind, fit::EndKind::found);
  // A bound between the free lower end and the estimate.
  const double bound = (freeProfile.intervals[1]->lower.value + free.fitted[1]) / 2;
  const std::vector<fit::FitParameter> parameters{{"a", 1}, {"b", free.fitted[1], false, bound}};
  const fit::FitResult best = fit::fitModel(model, {kSaturationY}, parameters);
  ASSERT_TRUE(best.converged) << best.message;
  ASSERT_EQ(best.atBound[1], fit::Bound::none);
  const fit::Profile profile = fit::profileIntervals(model, {kSaturationY}, parameters, best, 0.95);
  const fit::ProfileEnd& lower = profile.intervals[1]->lower;
  EXPECT_EQ(lower.kind, fit::EndKind::open) << lower.note;
  EXPECT_TRUE(std::isnan(lower.value));
  EXPECT_NE(lower.note.find("the data do not bound b below"), std::string::npos) << lower.note;
  EXPECT_NE(lower.note.find("lower bound"), std::string::npos) << lower.note;
}

// Refits that cannot converge in their budget: each end fails and says
// which refit failed and how, never a number.
TEST(ProfileEnds, FailedRefitsAreSaid) {
  std::vector<double> values;
  const fit::ModelFunction model = [&values](std::span<const double> x) { return saturation(x, values); };
  const std::vector<fit::FitParameter> parameters{{"a", 1}, {"b", 1}};
  const fit::FitResult best = fit::fitModel(model, {kSaturationY}, parameters);
  ASSERT_TRUE(best.converged) << best.message;
  const fit::Profile profile = fit::profileIntervals(model, {kSaturationY}, parameters, best, 0.95, fit::FitSettings{2});
  for (const auto& interval : profile.intervals) {
    ASSERT_TRUE(interval.has_value());
    for (const fit::ProfileEnd* end : {&interval->lower, &interval->upper}) {
      EXPECT_EQ(end->kind, fit::EndKind::failed);
      EXPECT_TRUE(std::isnan(end->value));
      EXPECT_NE(end->note.find("held at"), std::string::npos) << end->note;
      EXPECT_NE(end->note.find("ended budget"), std::string::npos) << end->note;
    }
  }
}

// A parameter on its bound: the bound is its end on that side, found
// without a refit, and the Wald interval is one-sided from it.
TEST(ProfileEnds, OneSidedOnAnActiveBound) {
  std::vector<double> values;
  const fit::ModelFunction model = [&values](std::span<const double> x) { return saturation(x, values); };
  const fit::FitResult free = fit::fitModel(model, {kSaturationY}, {{"a", 1}, {"b", 1}});
  ASSERT_TRUE(free.converged) << free.message;
  const double cap = free.fitted[0] * 0.99;
  const std::vector<fit::FitParameter> parameters{{"a", cap / 2, false, -std::numeric_limits<double>::infinity(), cap},
                                                  {"b", 1}};
  const fit::FitResult best = fit::fitModel(model, {kSaturationY}, parameters);
  ASSERT_TRUE(best.converged) << best.message;
  ASSERT_EQ(best.atBound[0], fit::Bound::upper);
  const fit::Profile profile = fit::profileIntervals(model, {kSaturationY}, parameters, best, 0.95);
  const fit::ProfileInterval& level = *profile.intervals[0];
  EXPECT_EQ(level.upper.kind, fit::EndKind::bound);
  EXPECT_EQ(level.upper.value, cap);
  ASSERT_EQ(level.lower.kind, fit::EndKind::found) << level.lower.note;
  EXPECT_LT(level.lower.value, cap);
  // With a held at its lower end, the best b gives the level.
  const fit::FitResult atEnd = fit::fitModel(model, {kSaturationY}, {{"a", level.lower.value, true}, {"b", best.fitted[1]}});
  ASSERT_TRUE(atEnd.converged) << atEnd.message;
  EXPECT_GE(lre(atEnd.chiSquare, profile.target), 9);
  const fit::Inference inference = fit::inferenceOf(best, 0.95, false);
  ASSERT_TRUE(inference.wald[0].has_value());
  EXPECT_EQ(inference.wald[0]->cut, fit::Bound::upper);
  EXPECT_EQ(inference.wald[0]->upper, cap);
  EXPECT_LT(inference.wald[0]->lower, cap);
}

TEST(ProfileEnds, NoneForAFitThatDidNotConverge) {
  std::vector<double> values;
  const fit::ModelFunction model = [&values](std::span<const double> x) { return saturation(x, values); };
  const std::vector<fit::FitParameter> parameters{{"a", 1}, {"b", 1}};
  const fit::FitResult best = fit::fitModel(model, {kSaturationY}, parameters, fit::FitSettings{3});
  ASSERT_FALSE(best.converged);
  const fit::Profile profile = fit::profileIntervals(model, {kSaturationY}, parameters, best, 0.95);
  EXPECT_NE(profile.unavailable, "");
  EXPECT_EQ(profile.refits, 0);
}

// A straight line is linear in its parameters: its profile rises as
// (v − estimate)²/SE² · s² exactly, so the profile ends are the Wald ends.
TEST(ProfileEnds, ALinearModelsAreTheWaldEnds) {
  const std::vector<double> t{0, 1, 2, 3, 4, 5, 6, 7};
  const std::vector<double> y{0.9, 3.2, 4.8, 7.1, 9.0, 11.2, 12.8, 15.1};
  std::vector<double> values(t.size());
  const fit::ModelFunction line = [&](std::span<const double> x) {
    for (std::size_t i = 0; i < t.size(); ++i) values[i] = x[0] + x[1] * t[i];
    return fit::ModelValues(std::span<const double>(values));
  };
  const std::vector<fit::FitParameter> parameters{{"a", 0}, {"b", 1}};
  const fit::FitResult best = fit::fitModel(line, {y}, parameters);
  ASSERT_TRUE(best.converged) << best.message;
  for (const double level : {0.95, 0.99}) {
    const fit::Inference wald = fit::inferenceOf(best, level, false);
    const fit::Profile profile = fit::profileIntervals(line, {y}, parameters, best, level);
    for (std::size_t j = 0; j < 2; ++j) {
      ASSERT_EQ(profile.intervals[j]->lower.kind, fit::EndKind::found);
      ASSERT_EQ(profile.intervals[j]->upper.kind, fit::EndKind::found);
      // To 1e-10 of the half-width (the search closes to 1e-11 of it).
      const double half = wald.quantile * *best.standardErrors[j];
      EXPECT_NEAR(profile.intervals[j]->lower.value, wald.wald[j]->lower, 1e-10 * half) << j << " at " << level;
      EXPECT_NEAR(profile.intervals[j]->upper.value, wald.wald[j]->upper, 1e-10 * half) << j << " at " << level;
    }
  }
}

// R's logLik of an nls fit from the exact minimum's sum of squares, and
// the criteria with k = p + 1.
TEST_P(CurveIntervals, InformationCriteriaAsRHasThem) {
  const ModelExpectations& model = *GetParam();
  const auto criteria = fit::informationCriteria(best_, data_.t.size(), {});
  ASSERT_TRUE(criteria.has_value());
  const long double m = data_.t.size();
  const long double k = best_.names.size() + 1;
  const long double s = model.exactMinimum->sumOfSquares;
  const long double logLik = -m / 2 * (std::log(2 * std::numbers::pi_v<long double>) + std::log(s / m) + 1);
  EXPECT_GE(lre(criteria->logLikelihood, logLik), 11);
  EXPECT_GE(lre(criteria->aic, -2 * logLik + 2 * k), 11);
  EXPECT_GE(lre(criteria->bic, -2 * logLik + std::log(m) * k), 11);
}

}  // namespace
