// Paraboloid as host programs know it: the coefficients and their defaults,
// a bowl z = x² + y².
#include "host/ModelDescription.h"

namespace host {

ModelSpec describeParaboloid() {
  return {.alias = "paraboloid",
          .parameters = surfaceCoefficients({1.0, 1.0, 0.0, 0.0, 0.0, 0.0})};
}

}  // namespace host
