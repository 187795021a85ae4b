// What a finished fit says about its parameters beyond their standard
// errors, in the conventions of R's summary of an nls fit: each free
// parameter's Wald interval, t value and two-sided tail probability, the
// covariance matrix, and the log-likelihood with AIC and BIC. The
// quantiles and tail probabilities come from Boost.Math.
//
// Where the standard errors are scaled by the chi-square per degree of
// freedom (the default, as R, lmfit and curve_fit do), the reference
// distribution is Student's t on the fit's m − p degrees of freedom; where
// sigma is taken as known (FitSettings::absoluteSigma) no scale is
// estimated, and it is the standard normal.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "fit/Fit.h"

namespace fit {

// The distribution the intervals and tests refer to.
struct Reference {
  bool normal = false;        // sigma known: the standard normal
  int degreesOfFreedom = 0;   // otherwise Student's t on these
};

Reference referenceOf(const FitResult& fit, bool absoluteSigma);

// Whether level is a confidence level: 0 < level < 1 (false for NaN).
bool validLevel(double level);

// The two-sided quantile q with P(|T| ≤ q) = level: t_{dof,(1+level)/2},
// or z_{(1+level)/2}. NaN without degrees of freedom.
double twoSidedQuantile(const Reference& reference, double level);

// P(|T| > |statistic|), the Pr(>|t|) of R's summary.
double twoSidedTail(const Reference& reference, double statistic);

// The F_{1,dof} quantile at level, which equals the square of the t
// quantile above; for a normal reference the χ²_1 quantile, z².
double profileQuantile(const Reference& reference, double level);

// The estimate ± q·SE of a free parameter that has a standard error; a
// parameter on a bound gets the one-sided interval from the bound (the
// bound itself its end on that side).
struct WaldInterval {
  double lower = 0, upper = 0;
  Bound cut = Bound::none;  // the side that is the parameter's bound
};

struct ParameterTest {
  double statistic = 0;  // estimate / SE: the t value (z value for a normal reference)
  double tail = 0;       // Pr(>|t|)
};

struct Inference {
  Reference reference;
  double level = 0;
  double quantile = 0;
  std::vector<std::optional<WaldInterval>> wald;  // per parameter; none when fixed or without SE
  std::vector<std::optional<ParameterTest>> tests;
  // SE_a · SE_b · correlation(a, b); none where either has no standard error.
  std::vector<std::vector<std::optional<double>>> covariance;
};

Inference inferenceOf(const FitResult& fit, double level, bool absoluteSigma);

// R's logLik of an nls fit and the criteria from it, with k = p + 1
// estimated quantities (the parameters and the residuals' scale):
//   logLik = −m/2 · (log(2π) + log(S/m) + 1) − Σ log σ_i,
//   AIC = −2 logLik + 2k,  BIC = −2 logLik + log(m)·k,
// S the sum of squares, or the chi-square of weighted data (whose σ_i
// enter the sum; without sigma that sum is 0). None without points or
// where S is 0 or not finite.
struct InformationCriteria {
  double logLikelihood = 0;
  double aic = 0;
  double bic = 0;
};

std::optional<InformationCriteria> informationCriteria(const FitResult& fit, std::size_t points,
                                                       std::span<const double> sigma);

}  // namespace fit
