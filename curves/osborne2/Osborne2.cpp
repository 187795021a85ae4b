// Osborne 2: an exponential decay plus three bell-shaped terms,
// y(t) = x1·e^(−x5·t) + x2·e^(−x6·(t−x9)²) + x3·e^(−x7·(t−x10)²) + x4·e^(−x8·(t−x11)²).
#include <cmath>

#include "curves/CurveSkeleton.h"
#include "curves/osborne2/Osborne2Parameters.h"
#include "interface/Sqr.h"

namespace {

struct Osborne2 {
  static constexpr auto kParameterProperties = curves::propertiesOf(curves::osborne2::kParameters);

  // Terms are accumulated first to last.
  template <class X>
  static double value(double t, const X& x) {
    const double e1 = std::exp((-x(5)) * t);
    double s = e1 * x(1);
    s = bell(t, x(9), x(6)) * x(2) + s;
    s = bell(t, x(10), x(7)) * x(3) + s;
    return bell(t, x(11), x(8)) * x(4) + s;
  }

  // e^(−width·(t − centre)²).
  static double bell(double t, double centre, double width) {
    const double d = t - centre;
    const double exponent = sqr(d) * (-width);
    return std::exp(exponent);
  }
};

}  // namespace

TESTMODELS_CURVE_MODEL(Osb2, Osborne2)
