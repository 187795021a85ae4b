// Test3D2: z = c1 / (A² + c5 + B²), A = c2·x² + c4·y² − c3², B = 2·x·(c6·y + c3²).
#include "surfaces/SurfaceSkeleton.h"

namespace {

struct Test3D2 {
  template <class C>
  static double value(double x, double y, const C& c) {
    const double a = c(2) * x * x + c(4) * y * y - c(3) * c(3);
    const double b = (x + x) * (c(6) * y + c(3) * c(3));
    // Summed as (A² + c5) + B². No test of the denominator: a zero gives
    // ±infinity, or NaN for c1 = 0.
    const double d = a * a + c(5) + b * b;
    return c(1) / d;
  }
};

}  // namespace

TESTMODELS_SURFACE_MODEL(Test3D2, Test3D2)
