// Paraboloid as host programs know it: the coefficients and their defaults,
// a bowl z = x² + y².
#include "surfaces/SurfaceDescription.h"

namespace description {

ModelSpec describeParaboloid() {
  return {.title = "Paraboloid",
                  .alias = "paraboloid",
          .parameters = surfaces::describeCoefficients({1.0, 1.0, 0.0, 0.0, 0.0, 0.0})};
}

}  // namespace description
