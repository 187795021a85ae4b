#include "fit/BoundTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace fit {

bool BoundTransform::bounded() const { return std::isfinite(lower_) || std::isfinite(upper_); }

double BoundTransform::external(double u) const {
  const bool hasLower = std::isfinite(lower_), hasUpper = std::isfinite(upper_);
  if (hasLower && hasUpper) return std::clamp(lower_ + (upper_ - lower_) * (std::sin(u) + 1) / 2, lower_, upper_);
  if (hasLower) return std::max(lower_ - 1 + std::sqrt(u * u + 1), lower_);
  if (hasUpper) return std::min(upper_ + 1 - std::sqrt(u * u + 1), upper_);
  return u;
}

double BoundTransform::internal(double x) const {
  const bool hasLower = std::isfinite(lower_), hasUpper = std::isfinite(upper_);
  if (hasLower && hasUpper) return std::asin(std::clamp(2 * (x - lower_) / (upper_ - lower_) - 1, -1.0, 1.0));
  if (hasLower) {
    const double a = x - lower_ + 1;
    return std::sqrt(std::max(a * a - 1, 0.0));
  }
  if (hasUpper) {
    const double a = upper_ - x + 1;
    return std::sqrt(std::max(a * a - 1, 0.0));
  }
  return x;
}

double BoundTransform::branch(double u) const {
  const bool hasLower = std::isfinite(lower_), hasUpper = std::isfinite(upper_);
  if (hasLower && hasUpper) return std::floor((u + std::numbers::pi / 2) / std::numbers::pi);
  if (hasLower || hasUpper) return u < 0 ? -1 : 0;
  return 0;
}

Bound boundAt(double x, double lower, double upper) {
  const auto near = [](double value, double bound) {
    return std::fabs(value - bound) <=
           std::sqrt(std::numeric_limits<double>::epsilon()) * std::max(std::fabs(bound), 1.0);
  };
  if (std::isfinite(lower) && near(x, lower)) return Bound::lower;
  if (std::isfinite(upper) && near(x, upper)) return Bound::upper;
  return Bound::none;
}

}  // namespace fit
