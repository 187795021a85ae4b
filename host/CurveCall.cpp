#include "host/CurveCall.h"

#include <stdexcept>

#include "curves/CurveProperties.h"
#include "host/CallChecks.h"

namespace host {

CurveCall::CurveCall(const ModelEntries& entries, const ModelSpec& model,
                     std::span<const double> abscissae)
    : entries_(entries),
      model_(model),
      layout_(LayoutSize{model.parameters.size() + abscissae.size(), abscissae.size(), 1,
                         model.parameters.size() + 3}) {
  if (model.kind != ModelKind::curve) throw std::invalid_argument(model.prefix + " is not a curve");
  layout_.setIntegerProperty(curves::kPointCountProperty, static_cast<std::int32_t>(abscissae.size()));
  for (const ParameterSpec& parameter : model.parameters) {
    layout_.setRealProperty(parameter.property, parameter.start);
  }
  layout_.setInputArray(1, abscissae);
  layout_.addOutputArray(1, abscissae.size());

  layout_.seal();  // the slots found below stay put from here on
  checkCurveLayout(layout_);
  parameterSlots_.reserve(model.parameters.size());
  for (const ParameterSpec& parameter : model.parameters) {
    parameterSlots_.push_back(&layout_.realProperty(parameter.property));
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
  throw std::invalid_argument(model_.prefix + " takes " + std::to_string(parameterSlots_.size()) +
                              " parameters, not " + std::to_string(given));
}

void CurveCall::recheckLayout() {
  checkCurveLayout(layout_);
  checkedCount_ = *count_;
}

}  // namespace host
