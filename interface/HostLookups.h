// The four lookup functions of the host's common library libCalvexCom.
//
// Each one takes the entry point's typeArg, the address of an identifier in
// typeidentif_, the entry point's ctxArg, and the address of the integer that
// receives the item's zero-based element offset. Nothing is returned.
#pragma once

#include <cstdint>

// The substitute host sets this to export the definitions; the module leaves
// it empty and imports the names.
#ifndef CALVEXCOM_API
#  define CALVEXCOM_API
#endif

extern "C" {

// Property offset: into intData for properties 10..13, realData otherwise.
CALVEXCOM_API void getpropertyoftype_(void* typeArg, const std::int32_t* identifier, void* ctxArg,
                                      std::int32_t* offset);
// Element 0 of an input array, in realData.
CALVEXCOM_API void getinputaroftype_(void* typeArg, const std::int32_t* identifier, void* ctxArg,
                                     std::int32_t* offset);
// Element 0 of an output array, in resultData.
CALVEXCOM_API void getoutputaroftype_(void* typeArg, const std::int32_t* identifier, void* ctxArg,
                                      std::int32_t* offset);
// Element 0 of a variable array, in resultData.
CALVEXCOM_API void getvariablearoftype_(void* typeArg, const std::int32_t* identifier, void* ctxArg,
                                        std::int32_t* offset);
}
