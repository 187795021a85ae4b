#include "description/ModelExpectations.h"

#include <utility>

#include "host/ModelCatalog.h"

namespace testing_support {

// The files the build found, by unit (generated).
std::vector<std::pair<const char*, ModelExpectations (*)()>> expectationFiles();

const std::vector<ModelExpectations>& modelExpectations() {
  static const std::vector<ModelExpectations> all = [] {
    std::vector<ModelExpectations> result;
    for (const auto& [unit, expect] : expectationFiles()) {
      ModelExpectations expectations = expect();
      expectations.unit = unit;
      for (const host::ModelSpec& model : host::models()) {
        if (model.unit == unit) expectations.prefix = model.prefix;
      }
      result.push_back(std::move(expectations));
    }
    return result;
  }();
  return all;
}

const ModelExpectations* expectationsFor(const std::string& prefix) {
  for (const ModelExpectations& expectations : modelExpectations()) {
    if (expectations.prefix == prefix) return &expectations;
  }
  return nullptr;
}

}  // namespace testing_support
