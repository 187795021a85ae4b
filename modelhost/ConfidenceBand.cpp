#include "modelhost/ConfidenceBand.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace modelhost {

BandedValues confidenceBand(const PointValues& values, const fit::FitResult& fit, const fit::Inference& inference) {
  BandedValues band;
  band.fitted = values(fit.fitted);
  const std::size_t points = band.fitted.size(), n = fit.fitted.size();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  band.lower.assign(points, nan);
  band.upper.assign(points, nan);

  std::vector<std::size_t> free;
  for (std::size_t j = 0; j < n; ++j) {
    if (!fit.fixed[j]) free.push_back(j);
  }
  for (std::size_t a : free) {
    for (std::size_t b : free) {
      if (a >= inference.covariance.size() || b >= inference.covariance[a].size() || !inference.covariance[a][b]) {
        return band;
      }
    }
  }
  if (!std::isfinite(inference.quantile)) return band;

  // gradient[k][i]: ∂f_i/∂p_free[k].
  const double relative = std::cbrt(std::numeric_limits<double>::epsilon());
  std::vector<std::vector<double>> gradient;
  std::vector<double> shifted = fit.fitted;
  for (std::size_t j : free) {
    const double p = fit.fitted[j];
    const double step = relative * (p != 0 ? std::fabs(p) : 1.0);
    // The steps as the doubles actually reached, so that the quotient
    // divides by the difference the model saw.
    shifted[j] = p + step;
    const double up = shifted[j];
    const std::vector<double> above = values(shifted);
    shifted[j] = p - step;
    const double down = shifted[j];
    const std::vector<double> below = values(shifted);
    shifted[j] = p;
    std::vector<double> column(points);
    for (std::size_t i = 0; i < points; ++i) column[i] = (above[i] - below[i]) / (up - down);
    gradient.push_back(std::move(column));
  }
  for (std::size_t i = 0; i < points; ++i) {
    double variance = 0;
    for (std::size_t a = 0; a < free.size(); ++a) {
      for (std::size_t b = 0; b < free.size(); ++b) {
        variance += gradient[a][i] * *inference.covariance[free[a]][free[b]] * gradient[b][i];
      }
    }
    const double half = inference.quantile * std::sqrt(std::max(variance, 0.0));
    band.lower[i] = band.fitted[i] - half;
    band.upper[i] = band.fitted[i] + half;
  }
  return band;
}

}  // namespace modelhost
