// Paraboloid: z = c1·x² + c2·y² + c3·x·y + c4·x + c5·y + c6.
#include "surfaces/SurfaceSkeleton.h"

namespace {

struct Paraboloid {
  // Left to right, every product formed from its left end: (c1·x)·x, not
  // c1·(x·x), which can overflow where the former does not.
  template <class C>
  static double value(double x, double y, const C& c) {
    const double p = c(1) * x * x;
    const double q = c(2) * y * y;
    double s = p + q;
    s = s + c(3) * x * y;
    s = s + c(4) * x;
    s = s + c(5) * y;
    return s + c(6);
  }
};

}  // namespace

TESTMODELS_SURFACE_MODEL(Paraboloid, Paraboloid)
