// The model a shared test needs, picked from the catalog by the property
// the test relies on ("a curve", "a curve with built-in data", "a
// surface"), never by name: the first in the build's order that has it.
// Tables of command lines write the picks as placeholders ("{curve}"),
// replaced when a row runs. A pick the build cannot make (no surface at
// all, say) fails the test that asked for it, saying what is missing.
#pragma once

#include <string>
#include <vector>

#include "description/ModelExpectations.h"
#include "host/ModelCatalog.h"

namespace testing_support {

const host::ModelSpec& aCurve();
// Its published data built in, so that fit needs no --data.
const host::ModelSpec& aCurveWithData();
const host::ModelSpec& aSurface();
// Named by a prefix and an alias that differ by more than case, so that
// answering to either shows.
const host::ModelSpec& aCurveWhoseAliasIsNotItsPrefix();

// The model's test expectations (its folder's <Unit>Expectations.cpp).
const ModelExpectations& expectationsOf(const host::ModelSpec& model);

// A parameter name in the model's own pattern that it lacks: its last
// parameter's number plus one (x5 gives x6, c6 gives c7).
std::string parameterPastTheLast(const host::ModelSpec& model);

// A parameter another curve has and this one lacks: the last such of the
// first other curve that has one.
std::string anotherCurvesParameter(const host::ModelSpec& curve);

// A name that looks like a model's (the first model's alias with a digit
// added) and that no model answers to.
std::string anUnknownModelName();

// The placeholders of a table's row replaced by the picks:
//   {curve}, {curve with data}, {surface}       their aliases
//   {unknown parameter}                         parameterPastTheLast(aCurve())
//   {unknown coefficient}                       parameterPastTheLast(aSurface())
//   {another curve's parameter}                 anotherCurvesParameter(aCurve())
//   {unknown model}                             anUnknownModelName()
std::string withPicks(std::string text);
std::vector<std::string> withPicks(std::vector<std::string> arguments);

}  // namespace testing_support
