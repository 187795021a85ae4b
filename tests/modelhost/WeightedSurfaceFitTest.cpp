// A surface fitted to its generated points weighted by a cycle of sigmas,
// against the high-precision weighted fit of scripts/exact-minima.py:
// the chi-square, and the coefficients and their standard errors, scaled
// and with sigma taken as known, to the floors of the unweighted fit.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "description/ModelExpectations.h"
#include "tests/support/Digits.h"
#include "tests/support/InProcessModelhost.h"
#include "tests/support/ScratchFiles.h"

namespace {

using testing_support::ModelExpectations;

std::vector<const ModelExpectations*> weightedSurfaces() {
  std::vector<const ModelExpectations*> models;
  for (const ModelExpectations& model : testing_support::modelExpectations()) {
    if (model.surfaceFit && model.weightedFit) models.push_back(&model);
  }
  return models;
}

// The generated points with the sigma column, each number as written.
std::string withSigma(const std::string& points, const std::vector<double>& sigma) {
  std::istringstream in(points);
  std::string line, csv;
  std::getline(in, line);
  csv = line + ",sigma\n";
  std::size_t k = 0;
  char text[32];
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    std::snprintf(text, sizeof text, "%.17g", k < sigma.size() ? sigma[k] : 1.0);
    csv += line + "," + text + "\n";
    ++k;
  }
  EXPECT_EQ(k, sigma.size()) << "points and sigmas differ in number";
  return csv;
}

class WeightedSurfaceFit : public testing::TestWithParam<const ModelExpectations*> {};

TEST_P(WeightedSurfaceFit, AgreesWithTheHighPrecisionWeightedFit) {
  const ModelExpectations& model = *GetParam();
  const testing_support::WeightedFit& want = *model.weightedFit;
  std::ifstream in(std::string(TESTMODELS_SURFACE_DATA) + "/" + model.surfaceFit->dataFile);
  std::ostringstream points;
  points << in.rdbuf();
  const std::string path =
      testing_support::writeFile("weighted-" + model.prefix + ".csv", withSigma(points.str(), want.sigma));
#if defined(_WIN32)
  const testing_support::DigitFloors floors = model.surfaceFit->onWindows;
#else
  const testing_support::DigitFloors floors = model.surfaceFit->onLinux;
#endif
  for (const bool absolute : {false, true}) {
    SCOPED_TRACE(absolute ? "--absolute-sigma" : "scaled");
    std::vector<std::string> arguments{"fit", model.prefix, "--data", path};
    arguments.insert(arguments.end(), model.surfaceFit->arguments.begin(), model.surfaceFit->arguments.end());
    if (absolute) arguments.push_back("--absolute-sigma");
    arguments.push_back("--json");
    const testing_support::Outcome run = testing_support::runModelhost(arguments);
    ASSERT_EQ(run.status, 0) << run.err << run.out.substr(0, 2000);
    const nlohmann::json report = nlohmann::json::parse(run.out);
    ASSERT_EQ(report["verdict"], "minimum") << report["message"];
    // The chi-square to 12 digits: both surfaces reach 14 and more.
    EXPECT_GE(testing_support::lre(report["chi_square"].get<double>(), want.chiSquare), 12);
    const auto& errors = absolute ? want.absoluteStandardErrors : want.standardErrors;
    for (std::size_t j = 0; j < want.parameters.size(); ++j) {
      const std::string name = "c" + std::to_string(j + 1);
      EXPECT_GE(testing_support::lre(report["parameters"][name].get<double>(), want.parameters[j]),
                floors.parameters)
          << name << " = " << report["parameters"][name].get<double>();
      if (errors[j] == 0) {  // held fixed
        EXPECT_TRUE(report["standard_errors"][name].is_null()) << name;
        continue;
      }
      EXPECT_GE(testing_support::lre(report["standard_errors"][name].get<double>(), errors[j]),
                floors.standardErrors)
          << "standard error of " << name << " = " << report["standard_errors"][name].get<double>();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Surfaces, WeightedSurfaceFit, testing::ValuesIn(weightedSurfaces()),
                         [](const testing::TestParamInfo<const ModelExpectations*>& info) { return info.param->prefix; });

}  // namespace
