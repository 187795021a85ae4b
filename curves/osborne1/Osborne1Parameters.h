// Osborne 1's parameters x1..x5 in lookup order.
#pragma once

#include "curves/CurveProperties.h"

namespace curves::osborne1 {

inline constexpr Parameter kParameters[] = {
    {"x1", 15, 0.5}, {"x2", 18, 1.5}, {"x3", 19, -1.0}, {"x4", 20, 0.01}, {"x5", 21, 0.02}};

}  // namespace curves::osborne1
