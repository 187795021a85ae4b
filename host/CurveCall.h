// One curve model's call laid out once and evaluated as often as needed:
// the abscissae and point count stay, the parameters change per evaluation.
// A fit evaluates thousands of times, so the slots are found once here.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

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
  // with the given ctxArg (null, or a LookupRecorder's) and returns output
  // array 1. Throws LayoutError, before the call, if the count has been
  // changed to more than the arrays hold.
  std::span<const double> evaluate(std::span<const double> parameters, void* ctxArg = nullptr);

  CallLayout& layout() { return layout_; }

 private:
  ModelEntries entries_;
  const ModelSpec& model_;
  CallLayout layout_;
  std::vector<double*> parameterSlots_;
  const std::int32_t* count_ = nullptr;
  std::int32_t checkedCount_ = 0;
  std::span<const double> output_;
};

}  // namespace host
