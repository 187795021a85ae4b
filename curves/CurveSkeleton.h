// The evaluation scheme every curve model shares.
//
// A curve supplies the property numbers of its parameters, in lookup order,
// and its formula; the skeleton resolves the point count (property 13), the
// parameters, input array 1 (abscissae) and output array 1 (values), then
// evaluates point by point. A curve unit adds nothing else.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "interface/EntryPoints.h"
#include "interface/HostLookups.h"
#include "interface/TypIdeStruct.h"

namespace curves {

inline constexpr int kPointCountProperty = 13;

// The parameters of one call, read from realData at every use, so nothing
// carries over from one point to the next.
template <std::size_t N>
class Parameters {
 public:
  Parameters(const double* realData, const std::array<std::int32_t, N>& offsets)
      : realData_(realData), offsets_(offsets) {}

  // Parameter k, numbered from 1 as in the published problem.
  double operator()(std::size_t k) const { return realData_[offsets_[k - 1]]; }

 private:
  const double* realData_;
  const std::array<std::int32_t, N>& offsets_;
};

template <class Curve>
void evaluateCurve(void* typeArg, const double* realData, double* resultData,
                   const std::int32_t* intData, void* ctxArg) {
  constexpr auto& parameterProperties = Curve::kParameterProperties;
  constexpr std::size_t parameterCount = parameterProperties.size();

  // Every lookup happens first, whatever the count turns out to be.
  std::int32_t countOffset;
  getpropertyoftype_(typeArg, typide::property(kPointCountProperty), ctxArg, &countOffset);
  std::array<std::int32_t, parameterCount> parameterOffsets;
  for (std::size_t k = 0; k < parameterCount; ++k) {
    getpropertyoftype_(typeArg, typide::property(parameterProperties[k]), ctxArg,
                       &parameterOffsets[k]);
  }
  std::int32_t abscissaOffset;
  getinputaroftype_(typeArg, typide::inputArray(1), ctxArg, &abscissaOffset);
  std::int32_t valueOffset;
  getoutputaroftype_(typeArg, typide::outputArray(1), ctxArg, &valueOffset);

  const Parameters<parameterCount> x(realData, parameterOffsets);
  // The count is the host's and is read again before every point, after the
  // previous point has been stored. The volatile read cannot be hoisted out
  // of the loop, and the fence keeps it from being moved ahead of the store
  // (the arrays are the host's; nothing says they do not overlap).
  const volatile std::int32_t* pointCount = intData + countOffset;
  for (std::int32_t i = 0; i < *pointCount; ++i) {
    const double t = realData[std::ptrdiff_t{abscissaOffset} + i];
    resultData[std::ptrdiff_t{valueOffset} + i] = Curve::value(t, x);
    std::atomic_signal_fence(std::memory_order_seq_cst);
  }
}

}  // namespace curves

// Defines a curve model's two exported entry points: a sizing entry that does
// nothing (a curve derives no size) and the skeleton's evaluation entry.
#define TESTMODELS_CURVE_MODEL(Model, Curve)                                                   \
  TESTMODELS_DECLARE_MODEL(Model);                                                             \
  void Model##SizeInit_(void*, void*, void*, void*, void*, void*, std::int32_t*, void*) {}     \
  void Model##Simul_(void* typeArg, void*, void*, void*, void*, void*, double* realData,       \
                     double* resultData, std::int32_t* intData, void* ctxArg) {               \
    curves::evaluateCurve<Curve>(typeArg, realData, resultData, intData, ctxArg);              \
  }
