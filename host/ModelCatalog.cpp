#include "host/ModelCatalog.h"

#include <algorithm>
#include <cctype>

namespace host {

namespace {

std::vector<double> osborne1Abscissae() {
  std::vector<double> t;
  for (int i = 0; i < 33; ++i) t.push_back(10.0 * i);
  return t;
}

// k/10 as a division: k·0.1 differs from it in the last bit for some k.
std::vector<double> osborne2Abscissae() {
  std::vector<double> t;
  for (int k = 0; k < 65; ++k) t.push_back(k / 10.0);
  return t;
}

std::vector<double> bardAbscissae() {
  std::vector<double> t;
  for (int k = 1; k <= 15; ++k) t.push_back(k);
  return t;
}

std::vector<ModelSpec> buildCatalog() {
  return {
      {"Osb1",
       "osborne1",
       ModelKind::curve,
       {{"x1", 15, 0.5}, {"x2", 18, 1.5}, {"x3", 19, -1.0}, {"x4", 20, 0.01}, {"x5", 21, 0.02}},
       osborne1Abscissae()},
      {"Osb2",
       "osborne2",
       ModelKind::curve,
       {{"x1", 15, 1.3},
        {"x2", 18, 0.65},
        {"x3", 19, 0.65},
        {"x4", 20, 0.7},
        {"x5", 21, 0.6},
        {"x6", 22, 3.0},
        {"x7", 23, 5.0},
        {"x8", 24, 7.0},
        {"x9", 25, 2.0},
        {"x10", 16, 4.5},
        {"x11", 17, 5.5}},
       osborne2Abscissae()},
      {"Bard",
       "bard",
       ModelKind::curve,
       {{"x1", 15, 1.0}, {"x2", 18, 1.0}, {"x3", 19, 1.0}},
       bardAbscissae()},
      {"Paraboloid",
       "paraboloid",
       ModelKind::surface,
       {{"c1", 1, 1.0}, {"c2", 2, 1.0}, {"c3", 3, 0.0}, {"c4", 4, 0.0}, {"c5", 5, 0.0}, {"c6", 6, 0.0}},
       {}},
      {"Test3D2",
       "test3d2",
       ModelKind::surface,
       {{"c1", 1, 1.0}, {"c2", 2, 1.0}, {"c3", 3, 0.5}, {"c4", 4, 1.0}, {"c5", 5, 0.1}, {"c6", 6, 1.0}},
       {}},
  };
}

bool sameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

const std::vector<ModelSpec>& models() {
  static const std::vector<ModelSpec> catalog = buildCatalog();
  return catalog;
}

std::vector<double> startValues(const ModelSpec& model) {
  std::vector<double> start;
  for (const ParameterSpec& parameter : model.parameters) start.push_back(parameter.start);
  return start;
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
    if (model.alias != model.prefix) names += " (" + model.alias + ")";
  }
  return names;
}

}  // namespace host
