/* Sizes, offsets and constants of the lookup protocol, listed by one macro
   so that a C unit and a C++ test fill the same table from the same
   header. */
#ifndef TESTS_LOOKUP_PROTOCOL_LAYOUT_H
#define TESTS_LOOKUP_PROTOCOL_LAYOUT_H

#include <stddef.h>

#include "calvexcom/LookupProtocol.h"

enum { kLookupProtocolLayoutSize = 25 };

#define LOOKUP_PROTOCOL_LAYOUT(out)                             \
  do {                                                          \
    size_t k = 0;                                               \
    (out)[k++] = sizeof(LookupKind);                            \
    (out)[k++] = (size_t)kLookupProperty;                       \
    (out)[k++] = (size_t)kLookupVariable;                       \
    (out)[k++] = sizeof(LookupEntry);                           \
    (out)[k++] = offsetof(LookupEntry, offset);                 \
    (out)[k++] = sizeof(ScratchOffsets);                        \
    (out)[k++] = (size_t)kLookupFlatIdentifiers;                \
    (out)[k++] = sizeof(LookupFlatTable);                       \
    (out)[k++] = sizeof(LookupTable);                           \
    (out)[k++] = offsetof(LookupTable, entryCount);             \
    (out)[k++] = offsetof(LookupTable, scratch);                \
    (out)[k++] = offsetof(LookupTable, flat);                   \
    (out)[k++] = sizeof(LookupRecord);                          \
    (out)[k++] = offsetof(LookupRecord, identifierAddress);     \
    (out)[k++] = offsetof(LookupRecord, miss);                  \
    (out)[k++] = sizeof(LookupTrace);                           \
    (out)[k++] = offsetof(LookupTrace, count);                  \
    (out)[k++] = offsetof(LookupTrace, observer);               \
    (out)[k++] = offsetof(LookupTrace, observerUser);           \
    (out)[k++] = (size_t)isIntegerProperty(9);                  \
    (out)[k++] = (size_t)isIntegerProperty(10);                 \
    (out)[k++] = (size_t)isIntegerProperty(13);                 \
    (out)[k++] = (size_t)isIntegerProperty(14);                 \
    (out)[k++] = offsetof(LookupTable, flatIdentifiers);        \
    (out)[k] = k; /* how many were listed before */           \
  } while (0)

#ifdef __cplusplus
extern "C" {
#endif

/* Filled by the C unit. */
void lookupProtocolLayoutInC(size_t layout[kLookupProtocolLayoutSize]);

#ifdef __cplusplus
}
#endif

#endif
