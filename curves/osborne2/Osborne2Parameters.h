// Osborne 2's parameters x1..x11 in lookup order. The host numbers them out
// of order: properties 15, 16 and 17 carry x1, x10 and x11; 18 to 25 carry
// x2 to x9.
#pragma once

#include "curves/CurveProperties.h"

namespace curves::osborne2 {

inline constexpr Parameter kParameters[] = {
    {"x1", 15, 1.3}, {"x2", 18, 0.65}, {"x3", 19, 0.65}, {"x4", 20, 0.7},
    {"x5", 21, 0.6}, {"x6", 22, 3.0},  {"x7", 23, 5.0},  {"x8", 24, 7.0},
    {"x9", 25, 2.0}, {"x10", 16, 4.5}, {"x11", 17, 5.5}};

}  // namespace curves::osborne2
