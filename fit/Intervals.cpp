#include "fit/Intervals.h"

#include <cmath>
#include <limits>
#include <numbers>

#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>

namespace fit {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool usable(const Reference& reference) { return reference.normal || reference.degreesOfFreedom > 0; }

}  // namespace

Reference referenceOf(const FitResult& fit, bool absoluteSigma) {
  return {absoluteSigma && fit.weighted, fit.degreesOfFreedom};
}

bool validLevel(double level) { return level > 0 && level < 1; }

double twoSidedQuantile(const Reference& reference, double level) {
  if (!usable(reference) || !validLevel(level)) return kNaN;
  const double tail = (1 - level) / 2;
  if (reference.normal) return quantile(complement(boost::math::normal(), tail));
  return quantile(complement(boost::math::students_t(reference.degreesOfFreedom), tail));
}

double twoSidedTail(const Reference& reference, double statistic) {
  if (!usable(reference) || std::isnan(statistic)) return kNaN;
  const double size = std::fabs(statistic);
  if (std::isinf(size)) return 0;
  if (reference.normal) return 2 * cdf(complement(boost::math::normal(), size));
  return 2 * cdf(complement(boost::math::students_t(reference.degreesOfFreedom), size));
}

double profileQuantile(const Reference& reference, double level) {
  if (!usable(reference) || !validLevel(level)) return kNaN;
  if (reference.normal) return quantile(boost::math::chi_squared(1), level);
  return quantile(boost::math::fisher_f(1, reference.degreesOfFreedom), level);
}

Inference inferenceOf(const FitResult& fit, double level, bool absoluteSigma) {
  const std::size_t n = fit.names.size();
  Inference result;
  result.reference = referenceOf(fit, absoluteSigma);
  result.level = level;
  result.quantile = twoSidedQuantile(result.reference, level);
  result.wald.assign(n, std::nullopt);
  result.tests.assign(n, std::nullopt);
  result.covariance.assign(n, std::vector<std::optional<double>>(n));
  for (std::size_t a = 0; a < n; ++a) {
    const std::optional<double>& error = fit.standardErrors[a];
    if (fit.fixed[a] || !error) continue;
    // The lower triangle is the upper's, so that the matrix is symmetric
    // to the last bit (the two products round differently).
    for (std::size_t b = a; b < n; ++b) {
      if (fit.standardErrors[b] && fit.correlation[a][b]) {
        result.covariance[a][b] = *fit.correlation[a][b] * *error * *fit.standardErrors[b];
        result.covariance[b][a] = result.covariance[a][b];
      }
    }
    const double estimate = fit.fitted[a];
    const double statistic = estimate / *error;
    result.tests[a] = ParameterTest{statistic, twoSidedTail(result.reference, statistic)};
    if (std::isnan(result.quantile)) continue;
    WaldInterval interval{estimate - result.quantile * *error, estimate + result.quantile * *error, fit.atBound[a]};
    if (interval.cut == Bound::lower) interval.lower = estimate;
    if (interval.cut == Bound::upper) interval.upper = estimate;
    result.wald[a] = interval;
  }
  return result;
}

std::optional<InformationCriteria> informationCriteria(const FitResult& fit, std::size_t points,
                                                       std::span<const double> sigma) {
  if (points == 0) return std::nullopt;
  const double sum = fit.weighted ? fit.chiSquare : fit.sumOfSquares();
  if (!(sum > 0) || !std::isfinite(sum)) return std::nullopt;
  const double m = static_cast<double>(points);
  double logSigma = 0;
  for (const double s : sigma) logSigma += std::log(s);
  double k = 1;
  for (const bool fixed : fit.fixed) k += fixed ? 0 : 1;
  const double logLikelihood = -m / 2 * (std::log(2 * std::numbers::pi) + std::log(sum / m) + 1) - logSigma;
  return InformationCriteria{logLikelihood, -2 * logLikelihood + 2 * k, -2 * logLikelihood + std::log(m) * k};
}

}  // namespace fit
