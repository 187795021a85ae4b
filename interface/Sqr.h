// Squaring helper. Only the double instance exists: it is compiled once in
// Sqr.cpp, exported, and called by the models rather than inlined at each use.
#pragma once

#include "ExportMacro.h"

template <class T>
T sqr(T value);

extern template TESTMODELS_API double sqr<double>(double);
