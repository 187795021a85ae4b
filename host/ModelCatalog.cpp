/*
 * Builds the list of models once and answers questions about it by name or in parameter order. The
 * other functions read the one list models() keeps, or a single entry of it.
 */
#include "host/ModelCatalog.h"

#include <algorithm>
#include <cctype>

namespace host {

// The descriptions the build adds, in its order (generated).
std::vector<ModelSpec> describedModels();

bool sameName(std::string_view a, std::string_view b) {
  // The four-iterator form makes names of unequal length differ instead of reading past the
  // shorter. The casts are needed because std::tolower is undefined for negative char values.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

const std::vector<ModelSpec>& models() {
  // Built on the first call and never changed, so pointers from findModel() stay valid until the
  // program ends.
  static const std::vector<ModelSpec> catalog = describedModels();
  return catalog;
}

std::vector<double> startValues(const ModelSpec& model) {
  std::vector<double> start;
  start.reserve(model.parameters.size());
  for (const ParameterSpec& parameter : model.parameters) start.push_back(parameter.start);
  return start;
}

// Entry k belongs to the same parameter as entry k of startValues().
std::vector<int> parameterProperties(const ModelSpec& model) {
  std::vector<int> properties;
  properties.reserve(model.parameters.size());
  for (const ParameterSpec& parameter : model.parameters) properties.push_back(parameter.property);
  return properties;
}

const ModelSpec* findModel(std::string_view name) {
  for (const ModelSpec& model : models()) {
    if (sameName(name, model.prefix) || sameName(name, model.alias)) return &model;
  }
  return nullptr;
}

std::string modelNames() {
  std::string names;
  for (const ModelSpec& model : models()) {
    if (!names.empty()) names += ", ";
    names += model.prefix;
    // This comparison heeds case, unlike sameName(), so Paraboloid with alias paraboloid is listed
    // as "Paraboloid (paraboloid)".
    if (model.alias != model.prefix) names += " (" + model.alias + ")";
  }
  return names;
}

}  // namespace host
