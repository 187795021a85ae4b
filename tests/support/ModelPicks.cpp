#include "tests/support/ModelPicks.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <stdexcept>
#include <utility>

namespace testing_support {

namespace {

const host::ModelSpec& firstWhere(const std::string& what, const std::function<bool(const host::ModelSpec&)>& has) {
  for (const host::ModelSpec& model : host::models()) {
    if (has(model)) return model;
  }
  throw std::runtime_error("the build lists no model that is " + what);
}

bool isCurve(const host::ModelSpec& model) { return model.kind == host::ModelKind::curve; }

bool hasParameter(const host::ModelSpec& model, const std::string& name) {
  return std::any_of(model.parameters.begin(), model.parameters.end(),
                     [&](const host::ParameterSpec& parameter) { return host::sameName(parameter.name, name); });
}

void replaceAll(std::string& text, const std::string& placeholder, const std::function<std::string()>& value) {
  for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at)) {
    const std::string replacement = value();
    text.replace(at, placeholder.size(), replacement);
    at += replacement.size();
  }
}

}  // namespace

const host::ModelSpec& aCurve() { return firstWhere("a curve", isCurve); }

const host::ModelSpec& aCurveWithData() {
  return firstWhere("a curve with built-in data",
                    [](const host::ModelSpec& model) { return isCurve(model) && !model.dataFile.empty(); });
}

const host::ModelSpec& aSurface() {
  return firstWhere("a surface", [](const host::ModelSpec& model) { return model.kind == host::ModelKind::surface; });
}

const host::ModelSpec& aCurveWhoseAliasIsNotItsPrefix() {
  return firstWhere("a curve whose alias is not its prefix", [](const host::ModelSpec& model) {
    return isCurve(model) && !host::sameName(model.alias, model.prefix);
  });
}

const ModelExpectations& expectationsOf(const host::ModelSpec& model) {
  const ModelExpectations* expectations = expectationsFor(model.prefix);
  if (!expectations) throw std::runtime_error(model.prefix + " has no test expectations in " + model.folder);
  return *expectations;
}

std::string parameterPastTheLast(const host::ModelSpec& model) {
  if (model.parameters.empty()) throw std::runtime_error(model.prefix + " has no parameters");
  const std::string& last = model.parameters.back().name;
  std::size_t digits = last.size();
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(last[digits - 1]))) --digits;
  if (digits == last.size()) throw std::runtime_error(model.prefix + "'s last parameter " + last + " has no number");
  std::string name = last.substr(0, digits) + std::to_string(std::stoi(last.substr(digits)) + 1);
  if (hasParameter(model, name)) throw std::runtime_error(model.prefix + " has a parameter " + name + " after its last");
  return name;
}

std::string anotherCurvesParameter(const host::ModelSpec& curve) {
  for (const host::ModelSpec& other : host::models()) {
    if (!isCurve(other) || &other == &curve) continue;
    for (auto parameter = other.parameters.rbegin(); parameter != other.parameters.rend(); ++parameter) {
      if (!hasParameter(curve, parameter->name)) return parameter->name;
    }
  }
  throw std::runtime_error("no other curve has a parameter " + curve.prefix + " lacks");
}

std::string anUnknownModelName() {
  std::string name = host::models().at(0).alias + "9";
  while (host::findModel(name)) name += "9";
  return name;
}

std::string withPicks(std::string text) {
  replaceAll(text, "{curve}", [] { return aCurve().alias; });
  replaceAll(text, "{curve with data}", [] { return aCurveWithData().alias; });
  replaceAll(text, "{surface}", [] { return aSurface().alias; });
  replaceAll(text, "{unknown parameter}", [] { return parameterPastTheLast(aCurve()); });
  replaceAll(text, "{unknown coefficient}", [] { return parameterPastTheLast(aSurface()); });
  replaceAll(text, "{another curve's parameter}", [] { return anotherCurvesParameter(aCurve()); });
  replaceAll(text, "{unknown model}", [] { return anUnknownModelName(); });
  return text;
}

std::vector<std::string> withPicks(std::vector<std::string> arguments) {
  for (std::string& argument : arguments) argument = withPicks(std::move(argument));
  return arguments;
}

}  // namespace testing_support
