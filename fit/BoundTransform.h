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
// Also where a value counts as on its bound: the transforms reach a bound
// only to within their rounding.
#pragma once

#include "fit/Fit.h"

namespace fit {

class BoundTransform {
 public:
  // The transform for these bounds (either may be infinite, for none).
  BoundTransform(double lower, double upper);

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
  double mid_ = 0, half_ = 0;  // of a two-sided transform
};

// Whether x lies on a bound, to within the rounding of the transforms.
Bound boundAt(double x, double lower, double upper);

}  // namespace fit
