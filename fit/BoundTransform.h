// Bounds for an unbounded engine, as MINUIT and lmfit keep them: the engine
// moves an internal value u, and the parameter is a smooth function of u
// that cannot leave its bounds,
//   lower only:  x = lower − 1 + sqrt(u² + 1)
//   upper only:  x = upper + 1 − sqrt(u² + 1)
//   both:        x = lower + (upper − lower)·(sin u + 1)/2
// and x = u without bounds. Far from a bound the first two are nearly
// x = ±u, so steps there keep their size.
#pragma once

namespace fit {

class BoundTransform {
 public:
  BoundTransform(double lower, double upper) : lower_(lower), upper_(upper) {}

  double external(double internal) const;
  // The internal value of x, which lies within the bounds.
  double internal(double x) const;

  bool bounded() const;

 private:
  double lower_, upper_;
};

}  // namespace fit
