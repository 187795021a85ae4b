// Profile-likelihood intervals of a fit's free parameters. The profile of
// parameter x_j is P(v), the chi-square (the sum of squares of unweighted
// data) minimised over the other free parameters with x_j held at v; the
// interval at a confidence level holds the values where it stays at or
// below
//
//   S0 · (1 + F_{1,m−p}(level) / (m − p))   = S0 · (1 + t²/(m − p)),
//
// S0 the fit's chi-square, m points, p free parameters, t the two-sided t
// quantile: the F-test definition that lmfit's conf_interval and R's
// profile of an nls fit share. Where sigma is taken as known no scale is
// estimated and the level is S0 + χ²_1(level) = S0 + z².
//
// Each end is a root, found by Boost.Math's TOMS 748 solver, of the
// signed root of the profile's rise over that scale minus t (nearly
// linear in v, of slope 1/SE); every value of the profile is a refit of
// the model (the fit with x_j fixed), started from the values of the
// other parameters at the nearest value of x_j already fitted, the best
// fit's first. An end that does not exist is said: the profile stays below
// the level up to the parameter's bound, or out to where the parameter has
// run off; a parameter on a bound has that bound for its end on that side;
// a refit that fails is named with its verdict.
#pragma once

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "fit/Fit.h"

namespace fit {

enum class EndKind {
  found,   // the profile reaches the level there
  open,    // it does not before the bound or before the parameter runs off
  bound,   // the parameter is on its bound on this side: the bound is the end
  failed,  // a refit on the way failed
};

// "found", "open", "bound", "failed", as the JSON report names them.
const char* endKindName(EndKind kind);

struct ProfileEnd {
  EndKind kind = EndKind::failed;
  // The end for found and bound; NaN for open and failed.
  double value = std::numeric_limits<double>::quiet_NaN();
  // For open, bound and failed: what the profile did, one phrase
  // ("the data do not bound x2 above: ...").
  std::string note;
};

struct ProfileInterval {
  ProfileEnd lower, upper;
  int refits = 0;       // fits with the parameter held, both sides
  int evaluations = 0;  // the model calls they took
};

// A fit of the same model to the same data with these parameters.
using Refit = std::function<FitResult(const std::vector<FitParameter>&)>;

struct Profile {
  double level = 0;
  double quantile = 0;  // F_{1,m−p}(level), or χ²_1(level) for known sigma
  double target = 0;    // the chi-square at the ends
  // Per parameter; none for a fixed parameter or one without a standard
  // error, and none at all where `unavailable` says why.
  std::vector<std::optional<ProfileInterval>> intervals;
  std::string unavailable;
  int refits = 0;
  int evaluations = 0;
};

// How close together the last two values of x_j that bracket an end
// must be, relative to the end's distance from the estimate.
inline constexpr double kEndTolerance = 1e-11;

// How far the search for an end goes where the profile stays below the
// level: a distance from the estimate of this many times |estimate| (or
// the first step, if larger), the growth beyond which a fit counts a
// parameter as run off (kRunawayGrowth).
inline constexpr double kProfileReach = 1e3;

// best: the fit to profile, at a minimum; parameters: as it was given
// them (their bounds, which parameters are fixed).
Profile profileIntervals(const Refit& refit, const std::vector<FitParameter>& parameters, const FitResult& best,
                         double level, bool absoluteSigma);

// The same with each refit fit::fitModel(model, data, ..., settings).
Profile profileIntervals(const ModelFunction& model, const FitData& data, const std::vector<FitParameter>& parameters,
                         const FitResult& best, double level, const FitSettings& settings = {});

}  // namespace fit
