// What a host program knows of each model in the module, as the model's
// folder describes it (description/ModelSpec.h): the catalog lists the
// descriptions in the build's order, with the facts of each model's build
// line (cmake/Models.cmake), and finds a model by name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "description/ModelSpec.h"

namespace host {

using description::ExpectedEnd;
using description::ModelKind;
using description::ModelSpec;
using description::NamedStart;
using description::ParameterSpec;
using description::PublishedFit;

const std::vector<ModelSpec>& models();

// The published starting values, and the properties they are looked up
// by, in the model's parameter order.
std::vector<double> startValues(const ModelSpec& model);
std::vector<int> parameterProperties(const ModelSpec& model);

// Names of models and parameters compare without regard to ASCII case.
bool sameName(std::string_view a, std::string_view b);

// By prefix or alias, case-insensitive; nullptr when unknown.
const ModelSpec* findModel(std::string_view name);

// "Osb1 (osborne1), ..." for messages.
std::string modelNames();

}  // namespace host
