// What a host program knows of each model in the module: its entry-point
// prefix, a plain alias, and its parameters with the property numbers the
// model looks them up by and the published starting values.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host {

enum class ModelKind { curve, surface };

struct ParameterSpec {
  std::string name;  // as in the published problem: x1, x2, ... or c1, c2, ...
  int property;
  double start;
};

struct ModelSpec {
  std::string prefix;  // Osb1, Osb2, Bard, ...
  std::string alias;   // osborne1, osborne2, bard, ...
  ModelKind kind;
  std::vector<ParameterSpec> parameters;
  std::vector<double> abscissae;  // curves: the published problem's t values
};

const std::vector<ModelSpec>& models();

// The published starting values, in the model's parameter order.
std::vector<double> startValues(const ModelSpec& model);

// By prefix or alias, case-insensitive; nullptr when unknown.
const ModelSpec* findModel(std::string_view name);

// "Osb1 (osborne1), ..." for messages.
std::string modelNames();

}  // namespace host
