/* The lookup protocol as a C program sees it. This unit is compiled as C99
   with pedantic errors, so the header stays C; it reports the layout it
   sees, for a test to compare with the C++ view. */
#include <stddef.h>

#include "calvexcom/LookupProtocol.h"
#include "tests/interface/LookupProtocolLayout.h"

void lookupProtocolLayoutInC(size_t layout[kLookupProtocolLayoutSize]) {
  LOOKUP_PROTOCOL_LAYOUT(layout);
}
