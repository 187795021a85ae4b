// Bard: y(t) = x1 + t / ((16 − t)·x2 + w(t)·x3), w(t) the smaller of t and
// 16 − t.
#include "curves/CurveSkeleton.h"
#include "curves/bard/BardParameters.h"

namespace {

struct Bard {
  static constexpr auto kParameterProperties = curves::propertiesOf(curves::bard::kParameters);

  template <class X>
  static double value(double t, const X& x) {
    // A NaN t is not greater than 8, so w stays t (and the value NaN).
    double w = t;
    if (t > 8.0) w = 16.0 - t;
    // No guard against a zero denominator: t = 16 gives an infinity, 0/0 a
    // NaN.
    const double denominator = (16.0 - t) * x(2) + x(3) * w;
    return t / denominator + x(1);
  }
};

}  // namespace

TESTMODELS_CURVE_MODEL(Bard, Bard)
