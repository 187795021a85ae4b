// modelhost fit of a surface, in-process: on the points scripts/surface_data.py
// generates, against the high-precision fits of scripts/exact-minima.py;
// a full fit that names every coefficient the data cannot determine; what
// a surface fit refuses; and how scattered points are laid out as a grid's
// points.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "fit/SurfaceFit.h"
#include "description/ModelExpectations.h"
#include "tests/support/Digits.h"
#include "tests/support/InProcessModelhost.h"
#include "tests/support/ModelPicks.h"
#include "tests/support/ModuleUnderTest.h"
#include "tests/support/NumberText.h"
#include "tests/support/ReferenceOutput.h"
#include "tests/support/ScratchFiles.h"

namespace {

using testing_support::ModelExpectations;
using testing_support::Outcome;
using testing_support::runModelhost;

using testing_support::lre;

std::string dataPath(const ModelExpectations& model) {
  return std::string(TESTMODELS_SURFACE_DATA) + "/" + model.surfaceFit->dataFile;
}

nlohmann::json fitReport(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "fit");
  arguments.push_back("--json");
  const Outcome run = runModelhost(arguments);
  EXPECT_EQ(run.err, "");
  return run.out.empty() ? nlohmann::json() : nlohmann::json::parse(run.out);
}

std::vector<const ModelExpectations*> surfaces() {
  std::vector<const ModelExpectations*> models;
  for (const ModelExpectations& model : testing_support::modelExpectations()) {
    if (model.surfaceFit) models.push_back(&model);
  }
  return models;
}

class SurfaceFit : public testing::TestWithParam<const ModelExpectations*> {};

TEST_P(SurfaceFit, ReachesTheHighPrecisionFitWithItsStandardErrors) {
  const ModelExpectations& model = *GetParam();
  std::vector<std::string> arguments{model.prefix, "--data", dataPath(model)};
  arguments.insert(arguments.end(), model.surfaceFit->arguments.begin(), model.surfaceFit->arguments.end());
  const nlohmann::json report = fitReport(arguments);
  ASSERT_EQ(report["verdict"], "minimum") << report["message"];
#if defined(_WIN32)
  const testing_support::DigitFloors floors = model.surfaceFit->onWindows;
#else
  const testing_support::DigitFloors floors = model.surfaceFit->onLinux;
#endif
  const auto& exact = *model.exactMinimum;
  const auto& uncertainty = *model.exactUncertainty;
  const nlohmann::json fixed = report["fixed"];
  for (std::size_t j = 0; j < exact.parameters.size(); ++j) {
    const std::string name = "c" + std::to_string(j + 1);
    EXPECT_GE(lre(report["parameters"][name].get<double>(), exact.parameters[j]), floors.parameters) << name;
    if (uncertainty.standardErrors[j] == 0) {
      EXPECT_TRUE(report["standard_errors"][name].is_null()) << name << " is fixed";
      continue;
    }
    EXPECT_GE(lre(report["standard_errors"][name].get<double>(), uncertainty.standardErrors[j]),
              floors.standardErrors)
        << name;
    for (std::size_t k = 0; k < exact.parameters.size(); ++k) {
      if (uncertainty.standardErrors[k] == 0) continue;
      EXPECT_NEAR(report["correlation"][j][k].get<double>(), static_cast<double>(uncertainty.correlation[j][k]), 1e-7);
    }
  }
  EXPECT_GE(lre(report["sum_of_squares"].get<double>(), exact.sumOfSquares), 10);
  EXPECT_EQ(report["degrees_of_freedom"], uncertainty.degreesOfFreedom);
  EXPECT_GE(lre(report["residual_standard_deviation"].get<double>(), uncertainty.residualStandardDeviation), 10);
}

TEST_P(SurfaceFit, TheFullFitNamesWhatTheDataCannotDetermine) {
  const ModelExpectations& model = *GetParam();
  const nlohmann::json report = fitReport({model.prefix, "--data", dataPath(model)});
  const auto& undetermined = model.surfaceFit->undeterminedInTheFullFit;
  EXPECT_EQ(report["undetermined"].get<std::vector<std::string>>(), undetermined);
  for (const std::string& name : undetermined) {
    EXPECT_TRUE(report["standard_errors"][name].is_null()) << name;
    EXPECT_NE(report["message"].get<std::string>().find(name), std::string::npos) << report["message"];
  }
  if (undetermined.empty()) {
    EXPECT_EQ(report["verdict"], "minimum") << report["message"];
  }
}

INSTANTIATE_TEST_SUITE_P(Surfaces, SurfaceFit, testing::ValuesIn(surfaces()),
                         [](const testing::TestParamInfo<const ModelExpectations*>& info) { return info.param->prefix; });

TEST(SurfaceFit, DataIsRequiredAndReadFromStandardInputToo) {
  const Outcome missing = runModelhost({"fit", testing_support::aSurface().alias});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.out, "");
  EXPECT_NE(missing.err.find("--data"), std::string::npos) << missing.err;

  // The points of the first surface fit case, from standard input and from
  // a file alike, fitted as closely as the case's floors say.
  ASSERT_FALSE(surfaces().empty()) << "no surface's expectations have a fit case";
  const ModelExpectations& model = *surfaces().front();
  std::ifstream generated(dataPath(model), std::ios::binary);
  std::ostringstream text;
  text << generated.rdbuf();
  const std::string points = text.str();
  ASSERT_FALSE(points.empty()) << dataPath(model);
  std::vector<std::string> fromInputArguments{"fit", model.prefix, "--data", "-", "--json"};
  std::vector<std::string> fromFileArguments{
      "fit", model.prefix, "--data", testing_support::writeFile("surface-points.csv", points), "--json"};
  for (auto* arguments : {&fromInputArguments, &fromFileArguments}) {
    arguments->insert(arguments->end(), model.surfaceFit->arguments.begin(), model.surfaceFit->arguments.end());
  }
  const Outcome fromInput = runModelhost(fromInputArguments, points);
  const Outcome fromFile = runModelhost(fromFileArguments);
  ASSERT_EQ(fromInput.status, 0) << fromInput.err;
  // The same fit, but for the data's source each names.
  nlohmann::json inputReport = nlohmann::json::parse(fromInput.out), fileReport = nlohmann::json::parse(fromFile.out);
  EXPECT_EQ(inputReport["data_source"], "standard input");
  EXPECT_NE(fileReport["data_source"].get<std::string>().find(".csv"), std::string::npos);
  inputReport.erase("data_source");
  fileReport.erase("data_source");
  EXPECT_EQ(inputReport, fileReport);
  const nlohmann::json report = nlohmann::json::parse(fromInput.out);
#if defined(_WIN32)
  const double floor = model.surfaceFit->onWindows.parameters;
#else
  const double floor = model.surfaceFit->onLinux.parameters;
#endif
  for (std::size_t j = 0; j < model.exactMinimum->parameters.size(); ++j) {
    const std::string name = "c" + std::to_string(j + 1);
    EXPECT_GE(lre(report["parameters"][name].get<double>(), model.exactMinimum->parameters[j]), floor) << name;
  }
}

TEST(SurfaceFit, BadSurfaceDataIsRefused) {
  const host::ModelSpec& surface = testing_support::aSurface();
  const std::string tooFew = "fewer than the " + std::to_string(surface.parameters.size()) + " free parameters";
  for (const auto& [data, mentions] : {std::pair{"t,y\n0,1\n", "x,y,z"}, std::pair{"x,y,z\n0,0,1\n1,0\n", "line 3"},
                                       std::pair{"x,y,z,sigma\n0,0,1,0\n", "sigma"},
                                       std::pair{"x,y,z\n0,0,1\n1,1,2\n", tooFew.c_str()}}) {
    const Outcome run = runModelhost({"fit", surface.alias, "--data", "-"}, data);
    EXPECT_EQ(run.status, 2) << data;
    EXPECT_NE(run.err.find(mentions), std::string::npos) << run.err;
  }
  // Sigma taken as known needs a sigma column, for a surface as for a curve.
  std::string unweighted = "x,y,z\n";
  for (std::size_t k = 0; k <= surface.parameters.size(); ++k) unweighted += std::to_string(k) + ",0.5,1\n";
  const Outcome known = runModelhost({"fit", surface.alias, "--data", "-", "--absolute-sigma"}, unweighted);
  EXPECT_EQ(known.status, 2);
  EXPECT_NE(known.err.find("x,y,z,sigma"), std::string::npos) << known.err;
}

TEST(SurfaceFit, FewerPointsThanCoefficientsAreEnoughForTheFreeOnes) {
  // Every coefficient but the first two fixed at 0: two points determine
  // the two left free, as for the curves. The points lie on the surface
  // at coefficients (1.5, 0.5, 0, ...) by its reference formula, so the fit
  // reaches them through both points exactly.
  const host::ModelSpec& surface = testing_support::aSurface();
  std::vector<double> coefficients(surface.parameters.size(), 0.0);
  coefficients[0] = 1.5;
  coefficients[1] = 0.5;
  const std::vector<std::pair<double, double>> at{{0.5, 0.25}, {-0.75, 1.25}};
  std::string csv = "x,y,z\n";
  for (const auto& [x, y] : at) {
    csv += testing_support::numberArgument(x) + "," + testing_support::numberArgument(y) + "," +
           testing_support::numberArgument(testing_support::referenceValue(surface, coefficients, x, y)) + "\n";
  }
  std::vector<std::string> arguments{"fit", surface.alias, "--data", "-", "--json"};
  for (std::size_t j = 2; j < surface.parameters.size(); ++j) {
    arguments.insert(arguments.end(), {"--fix", surface.parameters[j].name + "=0"});
  }
  arguments.insert(arguments.end(), {"--param", surface.parameters[0].name + "=1", "--param",
                                     surface.parameters[1].name + "=1"});
  const Outcome run = runModelhost(arguments, csv);
  ASSERT_EQ(run.status, 0) << run.err << run.out.substr(0, 1000);
  const nlohmann::json report = nlohmann::json::parse(run.out);
  EXPECT_EQ(report["degrees_of_freedom"], 0);
  EXPECT_NEAR(report["parameters"][surface.parameters[0].name].get<double>(), 1.5, 1e-9);
  EXPECT_NEAR(report["parameters"][surface.parameters[1].name].get<double>(), 0.5, 1e-9);
}

// Scattered points go through the module as an nx × ny grid's points, nx
// and ny above 1 so that every coordinate is read from its input array; a
// count that does not factor so is padded.
TEST(SurfacePointGrid, EveryCountAsAGridWithBothSidesAboveOne) {
  struct Case {
    std::int32_t count, nx, ny;
  };
  for (const Case& c : {Case{2, 2, 2}, Case{3, 2, 2}, Case{4, 2, 2}, Case{6, 2, 3}, Case{7, 2, 4}, Case{9, 3, 3},
                        Case{97, 2, 49}, Case{99, 3, 33}, Case{65536, 2, 32768}}) {
    const fit::PointGrid grid = fit::pointGrid(c.count);
    EXPECT_EQ(grid.nx, c.nx) << c.count;
    EXPECT_EQ(grid.ny, c.ny) << c.count;
  }
}

TEST(SurfacePointGrid, ValuesInBlocksEqualTheFormulaAtEveryPoint) {
  // 65537 scattered points (two calls, neither of one point), then a prime
  // count (padded): each value is the surface's reference formula's at its
  // own point, with coefficients all different and no zero denominator.
  const host::ModelSpec& model = testing_support::aSurface();
  const std::vector<double>& c = testing_support::expectationsOf(model).contractCoefficients;
  for (const std::size_t count : {std::size_t{65537}, std::size_t{101}}) {
    std::vector<double> x, y;
    for (std::size_t k = 0; k < count; ++k) {
      x.push_back(std::sin(0.37 * static_cast<double>(k)));
      y.push_back(std::cos(0.11 * static_cast<double>(k)));
    }
    const std::vector<double> z = fit::surfaceValues(testing_support::entries(model.prefix), model, x, y, c);
    ASSERT_EQ(z.size(), count);
    std::size_t wrong = 0;
    for (std::size_t k = 0; k < count; ++k) {
      const double expected = testing_support::referenceValue(model, c, x[k], y[k]);
      if (z[k] != expected && wrong++ < 3) ADD_FAILURE() << count << " points: point " << k;
    }
    EXPECT_EQ(wrong, 0u);
  }
}

}  // namespace
