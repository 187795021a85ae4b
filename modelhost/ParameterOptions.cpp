#include "modelhost/ParameterOptions.h"

#include <algorithm>

#include "input/NumberParsing.h"
#include "modelhost/NumberFormat.h"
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

std::vector<std::optional<double>> parameterAssignments(const host::ModelSpec& model, const std::string& option,
                                                        const std::vector<std::string>& assignments) {
  std::vector<std::optional<double>> values(model.parameters.size());
  for (const std::string& assignment : assignments) {
    const auto equals = assignment.find('=');
    if (equals == std::string::npos) {
      throw UsageError(option + " " + input::inputText(assignment) + " is not NAME=VALUE");
    }
    const std::string name = assignment.substr(0, equals);
    const auto found = std::find_if(model.parameters.begin(), model.parameters.end(),
                                    [&](const host::ParameterSpec& p) { return host::sameName(p.name, name); });
    if (found == model.parameters.end()) {
      throw UsageError("unknown parameter " + input::inputText(name) + " for " + model.prefix + " (parameters: " +
                       parameterNames(model) + ")");
    }
    const auto index = static_cast<std::size_t>(found - model.parameters.begin());
    if (values[index]) throw UsageError("parameter " + input::inputText(name) + " given more than once in " + option);
    const std::string text = assignment.substr(equals + 1);
    const input::ParsedNumber number = input::parseDecimal(text);
    if (number.problem != input::NumberProblem::none) {
      throw UsageError("parameter " + input::inputText(name) + ": " + input::inputText(text) + " " +
                       input::numberProblemText(number.problem));
    }
    values[index] = number.value;
  }
  return values;
}

std::vector<double> applyParameters(const host::ModelSpec& model,
                                    const std::vector<std::string>& assignments) {
  std::vector<double> values = host::startValues(model);
  const auto given = parameterAssignments(model, "--param", assignments);
  for (std::size_t j = 0; j < values.size(); ++j) values[j] = given[j].value_or(values[j]);
  return values;
}

std::vector<fit::FitParameter> fitParameters(const host::ModelSpec& model, const FitParameterOptions& options) {
  const std::vector<double> starts = applyParameters(model, options.starts);
  const auto started = parameterAssignments(model, "--param", options.starts);
  const auto fixed = parameterAssignments(model, "--fix", options.fixed);
  const auto lower = parameterAssignments(model, "--lower", options.lower);
  const auto upper = parameterAssignments(model, "--upper", options.upper);

  std::vector<fit::FitParameter> parameters;
  std::size_t freeCount = 0;
  for (std::size_t j = 0; j < model.parameters.size(); ++j) {
    const std::string& name = model.parameters[j].name;
    fit::FitParameter parameter{name, starts[j]};
    if (fixed[j]) {
      if (started[j]) throw UsageError(name + " is given both --param and --fix");
      if (lower[j] || upper[j]) throw UsageError(name + " is fixed; it takes no --lower or --upper");
      parameter.start = *fixed[j];
      parameter.fixed = true;
    } else {
      ++freeCount;
    }
    if (lower[j]) parameter.lower = *lower[j];
    if (upper[j]) parameter.upper = *upper[j];
    if (parameter.lower > parameter.upper) {
      throw UsageError(name + ": --lower " + formatDouble(parameter.lower) + " is above --upper " +
                       formatDouble(parameter.upper));
    }
    if (parameter.lower == parameter.upper) {
      throw UsageError(name + ": --lower and --upper are both " + formatDouble(parameter.lower) +
                       ", which leaves it no room; to hold it there give --fix " + name + "=" +
                       formatDouble(parameter.lower));
    }
    if (parameter.start < parameter.lower || parameter.start > parameter.upper) {
      throw UsageError(name + ": the start " + formatDouble(parameter.start) + " is outside its bounds [" +
                       formatDouble(parameter.lower) + ", " + formatDouble(parameter.upper) +
                       "]; give a --param inside them");
    }
    parameters.push_back(parameter);
  }
  if (freeCount == 0) throw UsageError("every parameter of " + model.prefix + " is fixed: nothing to fit");
  return parameters;
}

}  // namespace modelhost
