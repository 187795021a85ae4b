// The rows of a scenario that the models' expectations provide, for a
// shared test parameterised over them: each row with its model, in the
// build's order. When no model provides the scenario the list holds one
// row without a model, whose test fails saying what is missing, so that a
// scenario the tests need cannot vanish into a suite that runs nothing.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "description/ModelExpectations.h"

namespace testing_support {

template <typename Row>
struct ScenarioRow {
  const ModelExpectations* model = nullptr;  // nullptr: no model provides the scenario
  Row row{};
  std::string scenario{};  // what the test needs, for the message when no model has it
};

template <typename Row>
void PrintTo(const ScenarioRow<Row>& row, std::ostream* os) {
  if (!row.model) {
    *os << "no model: " << row.scenario;
    return;
  }
  *os << row.model->prefix;
  if constexpr (requires { row.row.name; }) *os << " " << row.row.name;
}

// The rows `rowsOf` gives of each model's expectations: a vector of rows,
// or an optional one.
template <typename Row, typename RowsOf>
std::vector<ScenarioRow<Row>> scenarioRows(const std::string& scenario, RowsOf rowsOf) {
  std::vector<ScenarioRow<Row>> rows;
  for (const ModelExpectations& model : modelExpectations()) {
    const auto& given = rowsOf(model);
    if constexpr (requires { given.has_value(); }) {
      if (given) rows.push_back({&model, *given, scenario});
    } else {
      for (const Row& row : given) rows.push_back({&model, row, scenario});
    }
  }
  if (rows.empty()) rows.push_back({nullptr, Row{}, scenario});
  return rows;
}

// A row's test name: its model's prefix, and the row's own name when it
// has one ("<prefix>_<name>", else "<prefix>").
template <typename Row>
std::string scenarioRowName(const ScenarioRow<Row>& row) {
  if (!row.model) return "NoModelProvidesIt";
  if constexpr (requires { row.row.name; }) return row.model->prefix + "_" + std::string(row.row.name);
  return row.model->prefix;
}

// The same, as the name generator of INSTANTIATE_TEST_SUITE_P.
struct ScenarioRowTestName {
  template <typename Row>
  std::string operator()(const testing::TestParamInfo<ScenarioRow<Row>>& info) const {
    return scenarioRowName(info.param);
  }
};

}  // namespace testing_support

// The values and names of INSTANTIATE_TEST_SUITE_P for a test over the
// rows of one member of the expectations (a vector of rows, or an optional
// one), described for the message when no model gives it:
//   INSTANTIATE_TEST_SUITE_P(Models, T, SCENARIO_ROWS(Row, "what it is", reportScenarios.fixed));
#define SCENARIO_ROWS(Row, description, member)                                                       \
  testing::ValuesIn(testing_support::scenarioRows<Row>(                                               \
      description " (" #member ")",                                                                   \
      [](const testing_support::ModelExpectations& model) -> const auto& { return model.member; })), \
      testing_support::ScenarioRowTestName()

// The first statement of a test over scenario rows: the row without a
// model fails, saying which scenario no model's expectations provide.
#define FAIL_IF_NO_MODEL_PROVIDES(row)                                                                         \
  if (!(row).model) FAIL() << "no model's expectations (its folder's <Unit>Expectations.cpp) provide " \
                           << (row).scenario
