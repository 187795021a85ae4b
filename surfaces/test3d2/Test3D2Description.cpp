// Test3D2 as host programs know it: the coefficients and their defaults.
#include "surfaces/SurfaceDescription.h"

namespace description {

ModelSpec describeTest3D2() {
  return {.title = "Test3D2",
                  .alias = "test3d2",
          .parameters = surfaces::describeCoefficients({1.0, 1.0, 0.5, 1.0, 0.1, 1.0})};
}

}  // namespace description
