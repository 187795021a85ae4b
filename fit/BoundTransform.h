// Bounds for an unbounded engine, as MINUIT and lmfit keep them: the engine
// moves an internal value u, and the parameter is a smooth function of u
// that cannot leave its bounds,
//   lower only:  x = lower − 1 + sqrt(u² + 1)
//   upper only:  x = upper + 1 − sqrt(u² + 1)
//   both:        x = m + h·sin u,  m = (lower + upper)/2, h = (upper − lower)/2
// and x = u without bounds. Far from a bound the first two are nearly
// x = ±u, so steps there keep their size. Each is computed without
// overflow and without cancellation against the bound: x − lower as
// u²/(sqrt(u² + 1) + 1), u as sqrt(d)·sqrt(d + 2) from d = x − lower, m and
// h from the halves of the bounds, so that any finite bounds work.
//
// A bound far from where the search starts is kept otherwise (see
// forStart): through a transform it would set the parameter on the grid of
// the bound's rounding and the engine's steps against the bound's size;
// there the parameter is its internal value, and the engine's trial points
// beyond the bound are rejected, a wall.
//
// Also where a value counts as on its bound: the transforms reach a bound
// only to within their rounding.
#pragma once

#include "fit/Fit.h"
#include "fit/FitVerdict.h"

namespace fit {

class BoundTransform {
 public:
  // The transform for these bounds (either may be infinite, for none).
  BoundTransform(double lower, double upper);

  // For a search from `start`: each bound farther from it than
  // kWallDistance·max(|start|, 1) is a wall, the nearer ones are kept by
  // the transform.
  static BoundTransform forStart(double lower, double upper, double start);

  double external(double internal) const;
  // The internal value of x, which lies within the bounds.
  double internal(double x) const;

  // Whether the transform keeps a bound (as against walls only, or none).
  bool bounded() const;
  // Whether x lies within the walls (true without walls).
  bool withinWalls(double x) const;
  bool hasWalls() const;

  // Which monotone branch of the transform u lies on: its slope is zero
  // between branches, where x is on a bound. A step from one branch to
  // another has gone through the bound and back.
  double branch(double internal) const;

  bool operator==(const BoundTransform&) const = default;

 private:
  double lower_, upper_;          // kept by the transform; infinite where not
  double mid_ = 0, half_ = 0;     // of a two-sided transform
  double wallLower_, wallUpper_;  // kept as walls; infinite where not
};

// How far from its start, in max(|start|, 1), a bound is kept as a wall:
// as far as the verdict's runaway growth, so that a bound a search
// reaches only by running off is no transform's business; nearer, the
// transform's grid at the bound's rounding stays below 1000 ε of the
// parameter's scale, 2e-13, well under the digits a fit reaches.
inline constexpr double kWallDistance = kRunawayGrowth;

// Whether x lies on a bound, to within the rounding of the transforms.
Bound boundAt(double x, double lower, double upper);

}  // namespace fit
