// Checks a layout against what a model will read and write before the
// model is called: the module trusts the host's offsets and counts, so a
// host program must not hand it a layout too small for them. (Items never
// overlap: CallLayout places each in room of its own.) Throws LayoutError
// naming the item.
#pragma once

#include <stdexcept>

#include "host/CallLayout.h"

namespace host {

class LayoutError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// A curve call: the count (property 13) and, for a count n > 0, input
// array 1 and output array 1 with at least n elements.
void checkCurveLayout(const CallLayout& layout);

// A surface call: nx and ny (properties 11, 12); for nx·ny > 0 (wrapping
// 32-bit) output array 2 with that many elements, input array 2 too when
// nx > 1 and input array 3 when ny > 1; variable arrays 1 and 2 with nx and
// ny elements.
void checkSurfaceLayout(const CallLayout& layout);

}  // namespace host
