// The checks host programs make of a layout before calling a model.
#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <stdexcept>
#include <utility>

#include "host/CallChecks.h"
#include "host/CallLayout.h"
#include "host/CallRecipes.h"
#include "host/CurveCall.h"
#include "host/LookupRecorder.h"
#include "host/ModuleLoader.h"
#include "tests/support/ModelPicks.h"

namespace {

std::string layoutError(const std::function<void()>& check) {
  try {
    check();
  } catch (const host::LayoutError& error) {
    return error.what();
  }
  return "";
}

TEST(LayoutChecks, CurveArraysMustHoldTheCount) {
  host::CallLayout layout;
  layout.setIntegerProperty(13, 4);
  layout.setInputArray(1, std::vector<double>{0, 1, 2, 3});
  layout.addOutputArray(1, 3);
  EXPECT_NE(layoutError([&] { host::checkCurveLayout(layout); }).find("O1 holds 3"),
            std::string::npos);
  layout.integerProperty(13) = 3;
  EXPECT_EQ(layoutError([&] { host::checkCurveLayout(layout); }), "");
  layout.integerProperty(13) = -7;  // an empty loop needs no room
  EXPECT_EQ(layoutError([&] { host::checkCurveLayout(layout); }), "");
}

TEST(LayoutChecks, SurfaceArraysMustHoldTheWrappedProductAndTheAxes) {
  auto surface = [](std::int32_t nx, std::int32_t ny, std::size_t inputs, std::size_t points,
                    std::size_t xAxis, std::size_t yAxis) {
    host::CallLayout layout;
    layout.setIntegerProperty(11, nx);
    layout.setIntegerProperty(12, ny);
    layout.setInputArray(2, std::vector<double>(inputs));
    layout.setInputArray(3, std::vector<double>(inputs));
    layout.addOutputArray(2, points);
    layout.addVariableArray(1, xAxis);
    layout.addVariableArray(2, yAxis);
    return layoutError([&] { host::checkSurfaceLayout(layout); });
  };
  EXPECT_EQ(surface(3, 2, 6, 6, 3, 2), "");
  EXPECT_NE(surface(3, 2, 6, 5, 3, 2).find("O2 holds 5"), std::string::npos);
  EXPECT_NE(surface(3, 2, 5, 6, 3, 2).find("I2 holds 5"), std::string::npos);
  EXPECT_NE(surface(3, 2, 6, 6, 2, 2).find("V1 holds 2"), std::string::npos);
  // (−2)·(−3) = 6 points at the starts: output room, no input arrays read.
  EXPECT_EQ(surface(-2, -3, 0, 6, 0, 0), "");
  EXPECT_NE(surface(-2, -3, 0, 5, 0, 0).find("O2"), std::string::npos);
  // 2^16 · 2^16 wraps to 0 points, but both axes are written in full.
  EXPECT_NE(surface(65536, 65536, 0, 0, 65536, 10).find("V2 holds 10"), std::string::npos);
}

TEST(LayoutChecks, CurveCallRefusesBeforeCallingTheModel) {
  const host::ModelModule module(host::defaultModulePath());
  const host::ModelSpec& curve = testing_support::aCurve();
  host::CurveCall call(module.entries(curve.prefix), curve, curve.abscissae);
  // One more than the arrays hold.
  call.layout().integerProperty(13) = static_cast<std::int32_t>(curve.abscissae.size()) + 1;
  host::LookupRecorder recorder;
  EXPECT_THROW(call.evaluate(host::startValues(curve), recorder.ctxArg()), host::LayoutError);
  EXPECT_EQ(recorder.count(), 0u);
}

// A curve call holds its parameter slots itself, room for 32: a model
// with more is refused when the call is laid out, not written past.
TEST(LayoutChecks, CurveCallRefusesMoreParametersThanItHolds) {
  const host::ModelModule module(host::defaultModulePath());
  host::ModelSpec wide = testing_support::aCurve();
  wide.parameters.clear();
  for (int k = 0; k < 33; ++k) {
    wide.parameters.push_back({"x" + std::to_string(k + 1), 100 + k, 1.0});
  }
  EXPECT_THROW(host::CurveCall(module.entries(wide.prefix), wide, wide.abscissae), std::invalid_argument);
  wide.parameters.pop_back();
  EXPECT_NO_THROW(host::CurveCall(module.entries(wide.prefix), wide, wide.abscissae));
}

// A recipe lays out one value per property, or refuses: fewer values than
// properties would leave a parameter the model looks up unplaced, more would
// read properties past the list.
TEST(LayoutChecks, RecipesRefuseValuesAndPropertiesThatDifferInNumber) {
  const int curveProperties[] = {15, 18, 19};
  const int surfaceProperties[] = {1, 2, 3, 4, 5, 6};
  const double values[] = {0.5, -1.5, 2.25, 3.0, -4.0, 8.0, 16.0};
  const auto curve = [&](std::size_t n) {
    return host::layOutCurveCall({.count = 1,
                                  .parameterProperties = curveProperties,
                                  .parameters = std::span(values, n),
                                  .abscissae = std::span(values, 1),
                                  .outputLength = 1});
  };
  const auto surface = [&](std::size_t n) {
    return host::layOutSurfaceCall({.coefficientProperties = surfaceProperties,
                                    .coefficients = std::span(values, n),
                                    .nx = 1, .ny = 1,
                                    .xStart = 0, .xEnd = 1, .yStart = 0, .yEnd = 1,
                                    .zLength = 1, .xAxisLength = 1, .yAxisLength = 1});
  };
  const struct {
    const char* recipe;
    std::function<host::CallLayout(std::size_t)> layOut;
    std::span<const int> properties;
  } recipes[] = {{"curve", curve, curveProperties}, {"surface", surface, surfaceProperties}};
  for (const auto& [recipe, layOut, properties] : recipes) {
    SCOPED_TRACE(recipe);
    for (std::size_t n : {std::size_t{0}, properties.size() - 1, properties.size() + 1}) {
      EXPECT_THROW(layOut(n), std::invalid_argument) << n << " values";
    }
    host::CallLayout layout = layOut(properties.size());
    for (std::size_t k = 0; k < properties.size(); ++k) {
      EXPECT_EQ(layout.realProperty(properties[k]), values[k]) << "property " << properties[k];
    }
  }
}

// Before the first evaluation a curve call's layout holds the published
// problem as it stands: the standard start at the properties the model
// looks its parameters up by, the published abscissae and their count, as
// the curve's expectations give them.
TEST(LayoutChecks, CurveCallStartsAtThePublishedStart) {
  const host::ModelModule module(host::defaultModulePath());
  const host::ModelSpec& curve = testing_support::aCurve();
  const testing_support::CatalogFacts& published = testing_support::expectationsOf(curve).catalog;
  host::CurveCall call(module.entries(curve.prefix), curve, curve.abscissae);
  host::CallLayout& layout = call.layout();
  ASSERT_EQ(published.properties.size(), published.starts.size());
  for (std::size_t j = 0; j < published.properties.size(); ++j) {
    EXPECT_EQ(layout.realProperty(published.properties[j]), published.starts[j])
        << "property " << published.properties[j];
  }
  EXPECT_EQ(layout.integerValue(13), static_cast<std::int32_t>(published.abscissae));
  const std::span<double> t = layout.inputArray(1);
  ASSERT_EQ(t.size(), published.abscissae);
  EXPECT_EQ(t.front(), published.firstAbscissa);
  EXPECT_EQ(t.back(), published.lastAbscissa);
  for (std::size_t i = 0; i < t.size(); ++i) EXPECT_EQ(t[i], curve.abscissae[i]) << i;
  EXPECT_EQ(layout.outputArray(1).size(), published.abscissae);
  EXPECT_TRUE(layout.damage().empty());
}

}  // namespace
