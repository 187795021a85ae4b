// Definition of the identifier block. It is constant data, in place before any
// of the module's code runs; nothing writes it.
#include "TypIdeStruct.h"

// Each group counts from 1; the layout is fixed by the host interface.
TESTMODELS_EXPORT const std::int32_t typeidentif_[identifiers::kBlockSize] = {
    1, 2, 3, 4, 5,                                      //  0..4
    1, 2, 3,                                            //  5..7
    1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,  //  8..40: properties
    16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28,
    29, 30, 31, 32, 33,
    1, 2, 3,                                            // 41..43: input arrays
    1, 2,                                               // 44..45: output arrays
    1,                                                  // 46
    1, 2, 3,                                            // 47..49: variable arrays
    1, 2, 3, 4, 5,                                      // 50..54
    1, 2, 3, 4, 5,                                      // 55..59
};

#if !defined(_WIN32)
extern "C" const std::int32_t typeidentifOwn_[identifiers::kBlockSize]
    __attribute__((alias("typeidentif_")));
#endif

// Hosts that treat the block like a BLOCK DATA unit look this name up; it has
// nothing to initialise because the block is static data.
TESTMODELS_EXPORT void _BLOCK_DATA__() {}
