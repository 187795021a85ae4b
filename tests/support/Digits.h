// How many significant digits a computed value has right against an exact
// one: the log relative error, −log10(|value − exact| / |exact|), as the
// numerical-accuracy literature (and NIST StRD) counts it; 20 for equal.
#pragma once

#include <cmath>

namespace testing_support {

inline double lre(double value, long double exact) {
  const long double error = std::fabs(static_cast<long double>(value) - exact) / std::fabs(exact);
  return error == 0 ? 20.0 : static_cast<double>(-std::log10(error));
}

}  // namespace testing_support
