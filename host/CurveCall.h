// One curve model's call laid out once and evaluated as often as needed:
// the abscissae and point count stay, the parameters change per evaluation.
// A fit evaluates thousands of times, so everything an evaluation needs (the
// parameter slots, the host arrays, both typeArgs) is found once here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "host/CallLayout.h"
#include "host/ModelCatalog.h"
#include "host/ModuleLoader.h"

namespace host {

class CurveCall {
 public:
  CurveCall(const ModelEntries& entries, const ModelSpec& model, std::span<const double> abscissae);

  // Runs the sizing entry, as a host does before evaluating.
  void sizeInit();

  // Places the parameters (in the model's order), calls <Model>Simul_ once
  // and returns output array 1. Without a ctxArg the lookups take the lean
  // path; with a LookupRecorder's they go to the checking host and are
  // recorded. Throws LayoutError, before the call, if the count has been
  // changed to more than the arrays hold.
  // Inline, so that a fit's residual function pays nothing but the copy of
  // the parameters and the call.
  std::span<const double> evaluate(std::span<const double> parameters, void* ctxArg = nullptr) {
    if (parameters.size() != parameterCount_) [[unlikely]] refuseParameters(parameters.size());
    for (std::size_t k = 0; k < parameters.size(); ++k) *parameterSlots_[k] = parameters[k];
    if (*count_ != checkedCount_) [[unlikely]] recheckLayout();
    entries_.simul(ctxArg ? typeArg_ : leanTypeArg_, nullptr, nullptr, nullptr, nullptr, nullptr,
                   realData_, resultData_, intData_, ctxArg);
    return output_;
  }

  CallLayout& layout() { return layout_; }

  CurveCall(const CurveCall&) = delete;  // holds pointers into its own layout
  CurveCall& operator=(const CurveCall&) = delete;

 private:
  [[noreturn]] void refuseParameters(std::size_t given) const;
  void recheckLayout();  // the count changed: throws LayoutError if it no longer fits

  ModelEntries entries_;
  const ModelSpec& model_;
  CallLayout layout_;
  // Room for the longest parameter list a curve may have, inside the call
  // rather than on the heap: a fit lays out its call once per fit.
  static constexpr std::size_t kMaxParameters = 32;
  std::array<double*, kMaxParameters> parameterSlots_{};
  std::size_t parameterCount_ = 0;
  void* typeArg_ = nullptr;
  void* leanTypeArg_ = nullptr;
  double* realData_ = nullptr;
  double* resultData_ = nullptr;
  std::int32_t* intData_ = nullptr;
  const std::int32_t* count_ = nullptr;
  std::int32_t checkedCount_ = 0;
  std::span<const double> output_;
};

}  // namespace host
