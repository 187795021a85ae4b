// modelhost models: the catalog as people and scripts read it, against the
// published problems written out here (Moré, Garbow and Hillstrom 1981,
// problems 8, 17 and 19; NIST StRD MGH17 for the Osborne 1 start).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/InProcessModelhost.h"

namespace {

using testing_support::Outcome;
using testing_support::runModelhost;

struct Start {
  const char* name;
  std::vector<double> values;
  const char* expected;  // how a fit from it ends
};

struct Expected {
  const char* model;
  const char* alias;
  const char* kind;
  std::vector<int> properties;
  std::vector<double> starts;
  std::size_t points;  // curves: standard abscissae
  double firstT, lastT;
  const char* data;
  double initial, minimum;
  std::vector<Start> hardStarts;
  double certified = 0;  // 0: none
  double limit = 0;      // 0: none
};

const std::vector<Expected>& expected() {
  static const std::vector<Expected> models{
      {"Osb1", "osborne1", "curve", {15, 18, 19, 20, 21}, {0.5, 1.5, -1, 0.01, 0.02},
       33, 0, 320, "osborne1.csv", 0.879026, 5.46489e-5,
       {{"NIST MGH17 start 1", {50, 150, -100, 1, 2}, "minimum"},
        {"10 x0", {5, 15, -10, 0.1, 0.2}, "minimum"},
        {"100 x0", {50, 150, -100, 1, 2}, "minimum"}},
       5.4648946975e-05},
      {"Osb2", "osborne2", "curve", {15, 18, 19, 20, 21, 22, 23, 24, 25, 16, 17},
       {1.3, 0.65, 0.65, 0.7, 0.6, 3, 5, 7, 2, 4.5, 5.5}, 65, 0, 6.4, "osborne2.csv", 2.09342,
       4.01377e-2,
       {{"10 x0", {13, 6.5, 6.5, 7, 6, 30, 50, 70, 20, 45, 55}, "frozen"},
        {"100 x0", {130, 65, 65, 70, 60, 300, 500, 700, 200, 450, 550}, "frozen"}}},
      {"Bard", "bard", "curve", {15, 18, 19}, {1, 1, 1}, 15, 1, 15, "bard.csv", 41.6817, 8.21487e-3,
       {{"10 x0", {10, 10, 10}, "runaway"}, {"100 x0", {100, 100, 100}, "runaway"}},
       0,
       17.4286},
      {"Paraboloid", "paraboloid", "surface", {1, 2, 3, 4, 5, 6}, {1, 1, 0, 0, 0, 0}, 0, 0, 0, "",
       0, 0, {}},
      {"Test3D2", "test3d2", "surface", {1, 2, 3, 4, 5, 6}, {1, 1, 0.5, 1, 0.1, 1}, 0, 0, 0, "", 0,
       0, {}},
  };
  return models;
}

TEST(ModelhostModels, TableHasOneRowPerModel) {
  const Outcome run = runModelhost({"models"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "model       alias       kind     parameters  points  data          f(x0)      minimum\n"
            "Osb1        osborne1    curve    5           33      osborne1.csv  0.879026   5.46489e-05\n"
            "Osb2        osborne2    curve    11          65      osborne2.csv  2.09342    0.0401377\n"
            "Bard        bard        curve    3           15      bard.csv      41.6817    0.00821487\n"
            "Paraboloid  paraboloid  surface  6           -       -             -          -\n"
            "Test3D2     test3d2     surface  6           -       -             -          -\n");
}

TEST(ModelhostModels, JsonCarriesEveryPublishedFact) {
  const Outcome run = runModelhost({"models", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json models = nlohmann::json::parse(run.out);
  ASSERT_EQ(models.size(), expected().size());
  for (std::size_t m = 0; m < models.size(); ++m) {
    const nlohmann::json& model = models[m];
    const Expected& want = expected()[m];
    SCOPED_TRACE(want.model);
    EXPECT_EQ(model["model"], want.model);
    EXPECT_EQ(model["alias"], want.alias);
    EXPECT_EQ(model["kind"], want.kind);
    ASSERT_EQ(model["parameters"].size(), want.properties.size());
    for (std::size_t k = 0; k < want.properties.size(); ++k) {
      std::string name(1, want.kind == std::string("curve") ? 'x' : 'c');
      name += std::to_string(k + 1);
      EXPECT_EQ(model["parameters"][k]["name"], name);
      EXPECT_EQ(model["parameters"][k]["property"], want.properties[k]) << name;
      EXPECT_EQ(model["parameters"][k]["start"], want.starts[k]) << name;
    }
    if (want.points == 0) {
      EXPECT_FALSE(model.contains("abscissae"));
      EXPECT_FALSE(model.contains("data"));
      EXPECT_FALSE(model.contains("published"));
      continue;
    }
    ASSERT_EQ(model["abscissae"].size(), want.points);
    EXPECT_EQ(model["abscissae"].front(), want.firstT);
    EXPECT_EQ(model["abscissae"].back(), want.lastT);
    EXPECT_EQ(model["data"], want.data);
    const nlohmann::json& published = model["published"];
    EXPECT_EQ(published["initial_sum_of_squares"], want.initial);
    EXPECT_EQ(published["minimum_sum_of_squares"], want.minimum);
    ASSERT_EQ(published["hard_starts"].size(), want.hardStarts.size());
    for (std::size_t s = 0; s < want.hardStarts.size(); ++s) {
      EXPECT_EQ(published["hard_starts"][s]["name"], want.hardStarts[s].name);
      EXPECT_EQ(published["hard_starts"][s]["start"].get<std::vector<double>>(), want.hardStarts[s].values)
          << want.hardStarts[s].name;
      EXPECT_EQ(published["hard_starts"][s]["expected"], want.hardStarts[s].expected)
          << want.hardStarts[s].name;
    }
    EXPECT_EQ(published.value("certified_minimum_sum_of_squares", 0.0), want.certified);
    EXPECT_EQ(published.value("limit_at_infinity", 0.0), want.limit);
  }
}

}  // namespace
