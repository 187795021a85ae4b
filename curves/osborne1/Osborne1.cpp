// Osborne 1: y(t) = x1 + x2·exp(−x4·t) + x3·exp(−x5·t).
#include <cmath>

#include "curves/CurveSkeleton.h"
#include "curves/osborne1/Osborne1Parameters.h"

namespace {

struct Osborne1 {
  static constexpr auto kParameterProperties = curves::propertiesOf(curves::osborne1::kParameters);

  // (x1 + x2·E1) + x3·E2: the first two terms are summed before the third.
  template <class X>
  static double value(double t, const X& x) {
    const double e1 = std::exp((-x(4)) * t);
    const double s = e1 * x(2) + x(1);
    const double e2 = std::exp((-x(5)) * t);
    return e2 * x(3) + s;
  }
};

}  // namespace

TESTMODELS_CURVE_MODEL(Osb1, Osborne1)
