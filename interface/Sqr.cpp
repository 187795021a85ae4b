// The one instance of sqr the module provides.
#include "Sqr.h"

template <class T>
T sqr(T value) {
  return value * value;
}

template TESTMODELS_API double sqr<double>(double);
