// The one switch that decides what leaves the module. The build hides every
// symbol by default; only declarations marked here reach the export table.
#pragma once

#ifndef TESTMODELS_API
#  if defined(_WIN32)
#    define TESTMODELS_API __declspec(dllexport)
#  else
#    define TESTMODELS_API __attribute__((visibility("default")))
#  endif
#endif

// Entry points and the identifier block: C linkage, undecorated names.
#define TESTMODELS_EXPORT extern "C" TESTMODELS_API
