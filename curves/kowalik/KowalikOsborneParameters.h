// Kowalik–Osborne's parameters x1..x4 in lookup order.
#pragma once

#include "curves/CurveProperties.h"

namespace curves::kowalik {

inline constexpr Parameter kParameters[] = {
    {"x1", 15, 0.25}, {"x2", 18, 0.39}, {"x3", 19, 0.415}, {"x4", 20, 0.39}};

}  // namespace curves::kowalik
