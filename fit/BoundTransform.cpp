#include "fit/BoundTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace fit {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// sqrt(u² + 1) − 1, the distance of a one-sided transform's x from its
// bound, without cancellation near u = 0 and without overflow.
double fromBound(double u) {
  const double a = std::fabs(u);
  return a * (a / (std::hypot(a, 1.0) + 1));
}

// The internal value at a distance d ≥ 0 from a one-sided bound: the
// inverse of fromBound, sqrt(d·(d + 2)) without overflow.
double toBound(double d) { return std::sqrt(d) * std::sqrt(d + 2); }

}  // namespace

BoundTransform::BoundTransform(double lower, double upper)
    : lower_(lower), upper_(upper), wallLower_(-kInfinity), wallUpper_(kInfinity) {
  if (std::isfinite(lower_) && std::isfinite(upper_)) {
    mid_ = lower_ / 2 + upper_ / 2;
    half_ = upper_ / 2 - lower_ / 2;
  }
}

BoundTransform BoundTransform::forStart(double lower, double upper, double start) {
  // An infinite bound is none; a distance that overflows is far.
  const double reach = kWallDistance * std::max(std::fabs(start), 1.0);
  const auto far = [&](double bound) {
    const double distance = std::fabs(start - bound);
    return !(std::isfinite(distance) && distance <= reach);
  };
  const bool lowerFar = far(lower), upperFar = far(upper);
  BoundTransform transform(lowerFar ? -kInfinity : lower, upperFar ? kInfinity : upper);
  if (lowerFar) transform.wallLower_ = lower;
  if (upperFar) transform.wallUpper_ = upper;
  return transform;
}

bool BoundTransform::bounded() const { return std::isfinite(lower_) || std::isfinite(upper_); }

bool BoundTransform::hasWalls() const { return std::isfinite(wallLower_) || std::isfinite(wallUpper_); }

bool BoundTransform::withinWalls(double x) const { return !hasWalls() || (x >= wallLower_ && x <= wallUpper_); }

double BoundTransform::external(double u) const {
  const bool hasLower = std::isfinite(lower_), hasUpper = std::isfinite(upper_);
  if (hasLower && hasUpper) {
    const double s = std::sin(u);
    if (s >= 1) return upper_;
    if (s <= -1) return lower_;
    return std::clamp(mid_ + half_ * s, lower_, upper_);
  }
  if (hasLower) return lower_ + fromBound(u);
  if (hasUpper) return upper_ - fromBound(u);
  return u;
}

double BoundTransform::internal(double x) const {
  const bool hasLower = std::isfinite(lower_), hasUpper = std::isfinite(upper_);
  if (hasLower && hasUpper) {
    if (half_ == 0) return 0;
    return std::asin(std::clamp((x - mid_) / half_, -1.0, 1.0));
  }
  if (hasLower) return toBound(std::max(x - lower_, 0.0));
  if (hasUpper) return toBound(std::max(upper_ - x, 0.0));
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
