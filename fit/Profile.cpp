#include "fit/Profile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <utility>

#include <boost/math/tools/toms748_solve.hpp>

#include "fit/BoundTransform.h"
#include "fit/FitVerdict.h"
#include "fit/Intervals.h"

namespace fit {

namespace {

std::string number(double value) {
  std::ostringstream out;
  out.precision(6);
  out << value;
  return out.str();
}

// Where a refit starts a parameter that the nearest fit left at value: a
// value on a bound is moved inside by a standard error (at most half the
// way to the other bound). A start on the bound, where the bound's
// transform has no slope, leaves the engine crawling: Bard with x1 ≤ 0.07
// and x2 held at 1.37965, from x1 = 0.07, has not converged after 100000
// evaluations; from 0.06 it takes 98.
double insideBounds(const FitParameter& parameter, double value, const std::optional<double>& error) {
  const Bound bound = boundAt(value, parameter.lower, parameter.upper);
  if (bound == Bound::none) return value;
  double step = error ? *error : 1e-3 * std::max(std::fabs(value), 1.0);
  if (std::isfinite(parameter.upper - parameter.lower)) step = std::min(step, (parameter.upper - parameter.lower) / 2);
  return bound == Bound::lower ? parameter.lower + step : parameter.upper - step;
}

// A refit that failed on the way to an end: where, and why.
struct RefitFailure {
  std::string note;
};

// One value of the profile: x_j, the whole parameter vector there and the
// signed root's excess over the quantile.
struct ProfilePoint {
  double distance;  // |v − estimate|
  std::vector<double> values;
  double excess;
};

class SideSearch {
 public:
  SideSearch(const Refit& refit, const std::vector<FitParameter>& parameters, const FitResult& best, std::size_t j,
             int side, double scale, double root)
      : refit_(refit), parameters_(parameters), best_(best), j_(j), side_(side), scale_(scale), root_(root) {
    points_.push_back({0, best.fitted, -root});
  }

  double at(double distance) const { return best_.fitted[j_] + side_ * distance; }

  // The signed root of the profile's rise at that distance, less the quantile's root.
  double excess(double distance) {
    const double v = at(distance);
    // The other parameters start where the nearest value already fitted left them.
    const ProfilePoint* nearest = &points_.front();
    for (const ProfilePoint& point : points_) {
      if (std::fabs(point.distance - distance) < std::fabs(nearest->distance - distance)) nearest = &point;
    }
    std::vector<FitParameter> held = parameters_;
    for (std::size_t k = 0; k < held.size(); ++k) {
      if (!held[k].fixed) held[k].start = insideBounds(held[k], nearest->values[k], best_.standardErrors[k]);
    }
    held[j_].start = v;
    held[j_].fixed = true;
    const FitResult fit = refit_(held);
    ++refits;
    evaluations += fit.evaluations;
    const std::string name = best_.names[j_];
    if (!fit.converged) {
      throw RefitFailure{"the fit with " + name + " held at " + number(v) + " ended " + verdictName(fit.verdict) + ": " +
                         fit.message};
    }
    const double rise = fit.chiSquare - best_.chiSquare;
    // Below the best fit's by more than its rounding: the best fit is not
    // the lowest minimum nearby.
    if (rise < -1e-10 * best_.chiSquare) {
      throw RefitFailure{"the fit with " + name + " held at " + number(v) + " reached a chi-square of " +
                         number(fit.chiSquare) + ", below the fit's own " + number(best_.chiSquare) +
                         ": the fit did not end at the lowest minimum nearby"};
    }
    const double excess = std::sqrt(std::max(rise, 0.0) / scale_) - root_;
    points_.push_back({distance, fit.fitted, excess});
    return excess;
  }

  int refits = 0;
  int evaluations = 0;

 private:
  const Refit& refit_;
  const std::vector<FitParameter>& parameters_;
  const FitResult& best_;
  std::size_t j_;
  int side_;
  double scale_, root_;
  std::vector<ProfilePoint> points_;
};

// One end of parameter j's interval: side −1 the lower, +1 the upper.
ProfileEnd findEnd(SideSearch& search, const FitResult& best, const FitParameter& parameter, std::size_t j, int side,
                   double root, double error) {
  const std::string& name = best.names[j];
  const char* direction = side > 0 ? "above" : "below";
  const char* which = side > 0 ? "upper" : "lower";
  const double estimate = best.fitted[j];
  if (best.atBound[j] == (side > 0 ? Bound::upper : Bound::lower)) {
    return {EndKind::bound, estimate,
            name + " is on its " + which + " bound " + number(estimate) + ": the interval is one-sided"};
  }
  const double bound = side > 0 ? parameter.upper : parameter.lower;
  const double toBound = std::fabs(bound - estimate);  // infinite without a bound
  const double first = root * error;
  const double reach = kProfileReach * std::max(std::fabs(estimate), first);
  try {
    // Outwards until the profile passes the level: from the Wald end, by
    // the secant through the last two values (a little beyond, to bracket
    // the end closely), at least 1 % and at most four times farther.
    double previous = 0, previousExcess = -root;
    double distance = std::min(first, toBound);
    double excess = search.excess(distance);
    while (excess < 0) {
      if (distance >= toBound) {
        return {EndKind::open, std::numeric_limits<double>::quiet_NaN(),
                "the data do not bound " + name + " " + direction + ": the profile stays below the level up to its " +
                    which + " bound " + number(bound)};
      }
      if (distance >= reach) {
        return {EndKind::open, std::numeric_limits<double>::quiet_NaN(),
                "the data do not bound " + name + " " + direction + ": the profile stays below the level out to " +
                    name + " = " + number(search.at(distance))};
      }
      double next = 4 * distance;
      if (excess > previousExcess) {
        const double secant = distance - excess * (distance - previous) / (excess - previousExcess);
        next = std::clamp(distance + 1.2 * (secant - distance), 1.01 * distance, 4 * distance);
      }
      next = std::min({next, toBound, std::max(reach, distance * 1.01)});
      previous = distance;
      previousExcess = excess;
      distance = next;
      excess = search.excess(distance);
    }
    if (excess == 0) return {EndKind::found, search.at(distance), ""};
    // Between the last value below the level and the first above it.
    auto close = [](double a, double b) { return std::fabs(b - a) <= kEndTolerance * std::max(std::fabs(a), std::fabs(b)); };
    std::uintmax_t iterations = 60;
    const auto [low, high] = boost::math::tools::toms748_solve([&](double d) { return search.excess(d); }, previous,
                                                                distance, previousExcess, excess, close, iterations);
    if (!close(low, high)) {
      return {EndKind::failed, std::numeric_limits<double>::quiet_NaN(),
              "the " + std::string(which) + " end of " + name + " did not settle between " +
                  number(search.at(low)) + " and " + number(search.at(high))};
    }
    return {EndKind::found, search.at((low + high) / 2), ""};
  } catch (const RefitFailure& failure) {
    return {EndKind::failed, std::numeric_limits<double>::quiet_NaN(), failure.note};
  }
}

}  // namespace

const char* endKindName(EndKind kind) {
  switch (kind) {
    case EndKind::found: return "found";
    case EndKind::open: return "open";
    case EndKind::bound: return "bound";
    case EndKind::failed: return "failed";
  }
  return "unknown";
}

Profile profileIntervals(const Refit& refit, const std::vector<FitParameter>& parameters, const FitResult& best,
                         double level, bool absoluteSigma) {
  Profile profile;
  profile.level = level;
  const Reference reference = referenceOf(best, absoluteSigma);
  profile.quantile = profileQuantile(reference, level);
  profile.intervals.assign(best.names.size(), std::nullopt);
  if (!best.converged) {
    profile.unavailable = "the fit did not end at a minimum";
    return profile;
  }
  if (best.degreesOfFreedom <= 0 && !reference.normal) {
    profile.unavailable = "no degrees of freedom";
    return profile;
  }
  if (!(best.chiSquare > 0) || !std::isfinite(best.chiSquare)) {
    profile.unavailable = "the chi-square is " + number(best.chiSquare);
    return profile;
  }
  // The profile's rise in units of the residuals' variance: s² estimated,
  // or 1 where sigma is known.
  const double scale = reference.normal ? 1.0 : best.chiSquare / best.degreesOfFreedom;
  const double root = std::sqrt(profile.quantile);
  profile.target = best.chiSquare + profile.quantile * scale;
  for (std::size_t j = 0; j < best.names.size(); ++j) {
    if (best.fixed[j] || !best.standardErrors[j]) continue;
    ProfileInterval interval;
    for (const int side : {-1, +1}) {
      SideSearch search(refit, parameters, best, j, side, scale, root);
      ProfileEnd end = findEnd(search, best, parameters[j], j, side, root, *best.standardErrors[j]);
      (side < 0 ? interval.lower : interval.upper) = std::move(end);
      interval.refits += search.refits;
      interval.evaluations += search.evaluations;
    }
    profile.refits += interval.refits;
    profile.evaluations += interval.evaluations;
    profile.intervals[j] = std::move(interval);
  }
  return profile;
}

Profile profileIntervals(const ModelFunction& model, const FitData& data, const std::vector<FitParameter>& parameters,
                         const FitResult& best, double level, const FitSettings& settings) {
  const Refit refit = [&](const std::vector<FitParameter>& held) { return fitModel(model, data, held, settings); };
  return profileIntervals(refit, parameters, best, level, settings.absoluteSigma);
}

}  // namespace fit
