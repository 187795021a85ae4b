// The two argument lists every model entry point has. Entries are declared
// through these function types, so the compiler checks each model against the
// contract; the host side casts looked-up symbols to the same types.
#pragma once

#include <cstdint>

#include "ExportMacro.h"

extern "C" {

// <Model>SizeInit_: typeArg, five host values nobody reads, intData, ctxArg.
typedef void SizeInitFn(void* typeArg, void* arg2, void* arg3, void* arg4, void* arg5, void* arg6,
                        std::int32_t* intData, void* ctxArg);

// <Model>Simul_: typeArg, five unread host values, realData (read),
// resultData (written), intData, ctxArg.
typedef void SimulFn(void* typeArg, void* arg2, void* arg3, void* arg4, void* arg5, void* arg6,
                     double* realData, double* resultData, std::int32_t* intData, void* ctxArg);
}

// Declares a model's two exported entry points through the shared types.
#define TESTMODELS_DECLARE_MODEL(Model)          \
  TESTMODELS_EXPORT SizeInitFn Model##SizeInit_; \
  TESTMODELS_EXPORT SimulFn Model##Simul_
