// Test3D2 as host programs know it: the coefficients and their defaults.
#include "host/ModelDescription.h"

namespace host {

ModelSpec describeTest3D2() {
  return {.alias = "test3d2",
          .parameters = surfaceCoefficients({1.0, 1.0, 0.5, 1.0, 0.1, 1.0})};
}

}  // namespace host
