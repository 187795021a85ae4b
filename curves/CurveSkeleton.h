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
#include <utility>

#include "curves/CurveProperties.h"
#include "interface/Disjoint.h"
#include "interface/EntryPoints.h"
#include "interface/HostLookups.h"
#include "interface/TypIdeStruct.h"

namespace curves {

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

// The same parameters read once, for a loop that cannot change them.
template <std::size_t N>
class ParameterValues {
 public:
  explicit ParameterValues(const Parameters<N>& x) {
    for (std::size_t k = 1; k <= N; ++k) values_[k - 1] = x(k);
  }
  double operator()(std::size_t k) const { return values_[k - 1]; }

 private:
  std::array<double, N> values_;
};

// The loop for a call whose stores reach nothing it reads. The restrict
// parameters tell the compiler so (on block-scope pointers GCC disregards
// restrict and checks for overlap at run time). The values come as a copy,
// which leaves them in registers.
template <class Curve, std::size_t N>
void evaluateIndependent(const double* __restrict t, double* __restrict y, std::int32_t n,
                         const ParameterValues<N> x) {
  for (std::int32_t i = 0; i < n; ++i) y[i] = Curve::value(t[i], x);
}

// One lookup of each parameter, in the curve's order, each into its own
// offset: written out at compile time, so each is a call with constant
// arguments and nothing else.
template <class Curve, std::size_t... k>
inline void lookUpParameters(void* typeArg, void* ctxArg, std::int32_t* offsets,
                             std::index_sequence<k...>) {
  (getpropertyoftype_(typeArg, identifiers::property(Curve::kParameterProperties[k]), ctxArg,
                      &offsets[k]),
   ...);
}

// Whether none of the parameters lies where the values are stored.
template <std::size_t N, std::size_t... k>
inline bool parametersClear(const testmodels::ElementsClearOf& clear,
                            const std::array<std::int32_t, N>& offsets, std::index_sequence<k...>) {
  return (clear(offsets[k]) && ...);
}

template <class Curve>
void evaluateCurve(void* typeArg, const double* realData, double* resultData,
                   const std::int32_t* intData, void* ctxArg) {
  constexpr std::size_t parameterCount = Curve::kParameterProperties.size();

  // Every lookup happens first, whatever the count turns out to be.
  std::int32_t countOffset;
  getpropertyoftype_(typeArg, identifiers::property(kPointCountProperty), ctxArg, &countOffset);
  std::array<std::int32_t, parameterCount> parameterOffsets;
  lookUpParameters<Curve>(typeArg, ctxArg, parameterOffsets.data(),
                          std::make_index_sequence<parameterCount>{});
  std::int32_t abscissaOffset;
  getinputaroftype_(typeArg, identifiers::inputArray(1), ctxArg, &abscissaOffset);
  std::int32_t valueOffset;
  getoutputaroftype_(typeArg, identifiers::outputArray(1), ctxArg, &valueOffset);

  const Parameters<parameterCount> x(realData, parameterOffsets);
  const volatile std::int32_t* pointCount = intData + countOffset;
  std::int32_t n = *pointCount;
  if (n <= 0) return;
  const double* t = realData + abscissaOffset;
  double* y = resultData + valueOffset;

  // The count, the parameters and the abscissae are read before every
  // point. When no stored value can land on any of them (the usual layout)
  // and, as the host guarantees, nobody else writes them during the call,
  // reading them once gives the same values, and lets the compiler keep
  // them in registers and vectorise the loop.
  const std::size_t bytes = static_cast<std::size_t>(n) * sizeof(double);
  const bool independent =
      testmodels::disjoint(y, bytes, intData + countOffset, sizeof(std::int32_t)) &&
      testmodels::disjoint(y, bytes, t, bytes) &&
      parametersClear(testmodels::ElementsClearOf(realData, y, static_cast<std::size_t>(n)),
                      parameterOffsets, std::make_index_sequence<parameterCount>{});
  if (independent) [[likely]] {
    evaluateIndependent<Curve>(t, y, n, ParameterValues<parameterCount>(x));
    return;
  }

  // Otherwise exactly as written: the count is read again before every
  // point, after the previous point has been stored. The volatile read
  // cannot be hoisted out of the loop, and the fence keeps it from moving
  // ahead of the store.
  for (std::int32_t i = 0; i < n; n = *pointCount) {
    y[i] = Curve::value(t[i], x);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    ++i;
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
