// Bard's parameters x1..x3 in lookup order.
#pragma once

#include "curves/CurveProperties.h"

namespace curves::bard {

inline constexpr Parameter kParameters[] = {{"x1", 15, 1.0}, {"x2", 18, 1.0}, {"x3", 19, 1.0}};

}  // namespace curves::bard
