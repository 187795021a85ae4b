// Kowalik–Osborne: y(u) = x1·(u² + u·x2) / (u² + u·x3 + x4), u the
// abscissa t. In this order: the numerator u·u + u·x2; the denominator
// (u·u + u·x3) + x4; then x1 times the numerator, divided by the
// denominator.
#include "curves/CurveSkeleton.h"
#include "curves/kowalik/KowalikOsborneParameters.h"

namespace {

struct KowalikOsborne {
  static constexpr auto kParameterProperties = curves::propertiesOf(curves::kowalik::kParameters);

  template <class X>
  static double value(double t, const X& x) {
    const double numerator = t * t + t * x(2);
    const double denominator = (t * t + t * x(3)) + x(4);
    // No guard against a zero denominator: it gives an infinity, or with a
    // zero numerator too (t = 0, x4 = 0) a NaN. u·u overflows beyond about
    // 1.3e154, where the value is inf/inf, a NaN.
    return x(1) * numerator / denominator;
  }
};

}  // namespace

TESTMODELS_CURVE_MODEL(Kowosb, KowalikOsborne)
