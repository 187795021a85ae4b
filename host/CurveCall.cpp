#include "host/CurveCall.h"

#include <stdexcept>

#include "curves/CurveProperties.h"
#include "host/CallChecks.h"
#include "host/CallRecipes.h"

namespace host {

namespace {

CallLayout layOutModelCall(const ModelSpec& model, std::span<const double> abscissae) {
  if (model.kind != ModelKind::curve) throw std::invalid_argument(model.prefix + " is not a curve");
  return layOutCurveCall(model.parameters, abscissae);
}

}  // namespace

CurveCall::CurveCall(const ModelEntries& entries, const ModelSpec& model,
                     std::span<const double> abscissae)
    : entries_(entries), model_(model), layout_(layOutModelCall(model, abscissae)) {
  layout_.seal();  // the slots found below stay put from here on
  checkCurveLayout(layout_);
  if (model.parameters.size() > kMaxParameters) {
    throw std::invalid_argument(model.prefix + " has more parameters than a curve call holds");
  }
  for (const ParameterSpec& parameter : model.parameters) {
    parameterSlots_[parameterCount_++] = &layout_.realProperty(parameter.property);
  }
  count_ = &layout_.integerProperty(curves::kPointCountProperty);
  checkedCount_ = *count_;
  output_ = layout_.outputArray(1);
  typeArg_ = layout_.typeArg();
  leanTypeArg_ = layout_.leanTypeArg();
  realData_ = layout_.realData();
  resultData_ = layout_.resultData();
  intData_ = layout_.intData();
}

void CurveCall::sizeInit() {
  entries_.sizeInit(leanTypeArg_, nullptr, nullptr, nullptr, nullptr, nullptr, intData_, nullptr);
}

void CurveCall::refuseParameters(std::size_t given) const {
  throw std::invalid_argument(model_.prefix + " takes " + std::to_string(parameterCount_) +
                              " parameters, not " + std::to_string(given));
}

void CurveCall::recheckLayout() {
  checkCurveLayout(layout_);
  checkedCount_ = *count_;
}

}  // namespace host
