#include "modelhost/ParameterOptions.h"

#include <algorithm>

#include "modelhost/NumberParsing.h"
#include "modelhost/UsageError.h"

namespace modelhost {

namespace {

std::string parameterNames(const host::ModelSpec& model) {
  std::string names;
  for (const host::ParameterSpec& parameter : model.parameters) {
    if (!names.empty()) names += ", ";
    names += parameter.name;
  }
  return names;
}

}  // namespace

std::vector<double> applyParameters(const host::ModelSpec& model,
                                    const std::vector<std::string>& assignments) {
  std::vector<double> values = host::startValues(model);
  std::vector<bool> assigned(values.size(), false);

  for (const std::string& assignment : assignments) {
    const auto equals = assignment.find('=');
    if (equals == std::string::npos) {
      throw UsageError("--param " + inputText(assignment) + " is not NAME=VALUE");
    }
    const std::string name = assignment.substr(0, equals);
    const auto found = std::find_if(model.parameters.begin(), model.parameters.end(),
                                    [&](const host::ParameterSpec& p) { return host::sameName(p.name, name); });
    if (found == model.parameters.end()) {
      throw UsageError("unknown parameter " + inputText(name) + " for " + model.prefix + " (parameters: " +
                       parameterNames(model) + ")");
    }
    const auto index = static_cast<std::size_t>(found - model.parameters.begin());
    if (assigned[index]) throw UsageError("parameter " + inputText(name) + " given more than once");
    const std::string text = assignment.substr(equals + 1);
    const auto value = parseFiniteDouble(text);
    if (!value) {
      throw UsageError("parameter " + inputText(name) + ": " + inputText(text) + " is not a finite number");
    }
    values[index] = *value;
    assigned[index] = true;
  }
  return values;
}

}  // namespace modelhost
