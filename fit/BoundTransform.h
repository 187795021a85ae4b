// Bounds for an unbounded engine, as MINUIT and lmfit keep them: the engine
// moves an internal value u, and the parameter is a smooth function of u
// that cannot leave its bounds,
//   lower only:  x = lower − 1 + sqrt(u² + 1)
//   upper only:  x = upper + 1 − sqrt(u² + 1)
//   both:        x = lower + (upper − lower)·(sin u + 1)/2
// and x = u without bounds. Far from a bound the first two are nearly
// x = ±u, so steps there keep their size.
//
// Also where a value counts as on its bound: the transforms reach a bound
// only to within their rounding.
#pragma once

#include "fit/Fit.h"

namespace fit {

class BoundTransform {
 public:
  BoundTransform(double lower, double upper) : lower_(lower), upper_(upper) {}

  double external(double internal) const;
  // The internal value of x, which lies within the bounds.
  double internal(double x) const;

  bool bounded() const;

  // Which monotone branch of the transform u lies on: its slope is zero
  // between branches, where x is on a bound. A step from one branch to
  // another has gone through the bound and back.
  double branch(double internal) const;

 private:
  double lower_, upper_;
};

// Whether x lies on a bound, to within the rounding of the transforms.
Bound boundAt(double x, double lower, double upper);

}  // namespace fit
