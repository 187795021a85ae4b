// Bounds in a fit, against references apart from the fitter: the exact
// minimisers in the models' expectations, the same fit with parameters
// fixed at their bounds, the same fit without bounds, and answers worked
// out by hand (the transforms' rounding, a straight line's least squares).
// The transforms give back what they are given; a start on a bound fits as
// well as one just inside it; a bound binds on its lower side as on its
// upper; bounds far from a parameter change nothing, and hold where the fit
// reaches them; bounds that leave a parameter no room are refused; the
// polishing stays inside the bounds and reaches there what it reaches
// without them. The cases chosen for one model's optimum and scale are its
// expectations' boundScenarios, and each runs for every model that gives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "description/ModelExpectations.h"
#include "fit/BoundTransform.h"
#include "fit/EndRefinement.h"
#include "fit/FitEngine.h"
#include "fit/FitProblem.h"
#include "host/ModelCatalog.h"
#include "tests/support/Digits.h"
#include "tests/support/InProcessModelhost.h"
#include "tests/support/ScenarioRows.h"

namespace {

using testing_support::lre;
using testing_support::ModelExpectations;
using testing_support::Outcome;
using testing_support::runModelhost;
using testing_support::ScenarioRow;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr long double kEps = std::numeric_limits<double>::epsilon();

std::string exactText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

nlohmann::json fitReport(const std::vector<std::string>& arguments) {
  std::vector<std::string> all{"fit"};
  all.insert(all.end(), arguments.begin(), arguments.end());
  all.push_back("--json");
  const Outcome run = runModelhost(all);
  EXPECT_EQ(run.status, 0) << run.err << run.out.substr(0, 2000);
  EXPECT_EQ(run.err, "");
  return run.out.empty() ? nlohmann::json() : nlohmann::json::parse(run.out);
}

std::vector<std::string> parameterNames(const ModelExpectations& model) {
  std::vector<std::string> names;
  for (const host::ParameterSpec& parameter : host::findModel(model.prefix)->parameters) names.push_back(parameter.name);
  return names;
}

}  // namespace

namespace {

// ---- The transforms give back what they are given.
//
// Each step of a transform rounds once, by a relative ε at most, and the
// rounding of the internal value u reaches x through the slope, so
// external(internal(x)) is x to within
//   4ε·(|x| + |x − c|) + 2ε·|u·x'(u)|,
// c the bound of a one-sided transform or the midpoint of a two-sided one,
// and u·x'(u) from the transform's formula, taken here in long double:
// two-sided, t = (x − c)/h with h the half-span, u = asin t, x' = h cos u;
// one-sided, d = |x − c|, u = sqrt(d(d + 2)), x' = u/(d + 1). A one-sided
// transform holds the values whose distance from the bound is finite.

struct RoundTrip {
  const char* name;
  double lower, upper;
  std::vector<double> values;
};

void PrintTo(const RoundTrip& r, std::ostream* os) { *os << r.name; }

class TransformRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(TransformRoundTrip, GivesBackEachValueToWithinItsRounding) {
  const RoundTrip& c = GetParam();
  const fit::BoundTransform transform(c.lower, c.upper);
  const bool both = std::isfinite(c.lower) && std::isfinite(c.upper);
  for (const double x : c.values) {
    SCOPED_TRACE("x = " + exactText(x));
    const double u = transform.internal(x);
    ASSERT_TRUE(std::isfinite(u)) << u;
    const double back = transform.external(u);
    EXPECT_GE(back, c.lower);
    EXPECT_LE(back, c.upper);
    const long double value = x;
    long double centre, slopeTerm;
    if (both) {
      const long double half = (static_cast<long double>(c.upper) - c.lower) / 2;
      centre = (static_cast<long double>(c.upper) + c.lower) / 2;
      const long double t = (value - centre) / half;
      slopeTerm = half * std::fabs(std::asin(t)) * std::sqrt(1 - t * t);
    } else {
      centre = std::isfinite(c.lower) ? c.lower : c.upper;
      const long double d = std::fabs(value - centre);
      slopeTerm = d * (d + 2) / (d + 1);
    }
    const long double tolerance = 4 * kEps * (std::fabs(value) + std::fabs(value - centre)) + 2 * kEps * slopeTerm;
    EXPECT_LE(std::fabs(back - value), tolerance) << "back = " << exactText(back);
  }
  // And the transform is the one named, not merely a pair of inverses: at
  // sin u = 1/2 a two-sided x is three quarters of the way up; at u = 1 a
  // one-sided x is sqrt(2) − 1 from its bound.
  long double want, scale;
  double at;
  if (both) {
    at = transform.external(std::asin(0.5));
    want = c.lower + 0.75L * (static_cast<long double>(c.upper) - c.lower);
    scale = std::fabs(static_cast<long double>(c.lower)) + std::fabs(static_cast<long double>(c.upper));
  } else {
    at = transform.external(1);
    const long double away = std::sqrt(2.0L) - 1;
    want = std::isfinite(c.lower) ? c.lower + away : c.upper - away;
    scale = std::fabs(std::isfinite(c.lower) ? static_cast<long double>(c.lower) : c.upper) + 1;
  }
  EXPECT_LE(std::fabs(at - want), 4 * kEps * scale) << "x = " << exactText(at);
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, TransformRoundTrip,
    testing::Values(
        RoundTrip{"UnitSpan", 0, 1, {0, 1e-300, 1e-12, 1e-3, 0.375, 0.5, 0.999, 1 - 1e-12, 1}},
        RoundTrip{"NarrowSpan", 0.3, 0.5, {0.3, 0.3001, 0.375, 0.4999, 0.5}},
        RoundTrip{"TinySpan", 1e-20, 3e-20, {1e-20, 1.5e-20, 2e-20, 3e-20}},
        RoundTrip{"WideSpan", -1e12, 1e12, {-1e12, -3, 0, 0.5, 1e11, 1e12}},
        RoundTrip{"OverflowingSpan", -1e308, 1e308, {-1e308, -1, 0.5, 1e300, 1e308}},
        RoundTrip{"LargestSpan", -DBL_MAX, DBL_MAX, {-DBL_MAX, 0, 0.5, DBL_MAX}},
        RoundTrip{"LowerZero", 0, kInf, {0, 1e-300, 1e-10, 0.0128, 1, 1e10, 1e300, 1e308}},
        RoundTrip{"LowerTiny", 1e-20, kInf, {1e-20, 1.5e-20, 1e-3, 1}},
        RoundTrip{"LowerSmall", 0.01, kInf, {0.01, 0.0128, 0.02}},
        RoundTrip{"LowerFarBelow", -1e300, kInf, {-1e300, 0.5, 1e300}},
        RoundTrip{"UpperPointThree", -kInf, 0.3, {0.3, 0.2999, 0.2, -1, -1e300}},
        RoundTrip{"UpperLargest", -kInf, DBL_MAX, {DBL_MAX, 1e308, 0}}),
    [](const testing::TestParamInfo<RoundTrip>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// ---- A start on a bound fits as well as one just inside it: the same
// verdict, a minimum, the same accuracy against the fit with the
// parameter fixed at the bound (where the bound binds) or against the
// exact minimiser (where it does not), and at most twice the calls.

// The cases, each model's boundScenarios.startsOnBounds.
using StartOnBound = ScenarioRow<testing_support::StartOnBound>;

// The least LRE of the parameters against the fixed fit where the bound
// binds (the others), against the exact minimiser where it does not. The
// cases below reach 11.2 and 9.8 digits on Linux and on Windows.
constexpr double kDigitsAgainstFixed = 10;
constexpr double kDigitsAgainstExact = 9;

class StartOnABound : public testing::TestWithParam<StartOnBound> {};

TEST_P(StartOnABound, FitsAsWellAsAStartJustInside) {
  FAIL_IF_NO_MODEL_PROVIDES(GetParam());
  const testing_support::StartOnBound& c = GetParam().row;
  const ModelExpectations& model = *GetParam().model;
  const std::vector<std::string> names = parameterNames(model);
  const std::string p = c.parameter;
  std::vector<std::string> arguments{model.prefix};
  if (std::isfinite(c.lower)) arguments.insert(arguments.end(), {"--lower", p + "=" + exactText(c.lower)});
  if (std::isfinite(c.upper)) arguments.insert(arguments.end(), {"--upper", p + "=" + exactText(c.upper)});
  const auto from = [&](double start) {
    std::vector<std::string> all = arguments;
    all.insert(all.end(), {"--param", p + "=" + exactText(start)});
    return fitReport(all);
  };
  const nlohmann::json inside = from(c.inside);
  const nlohmann::json onBound = from(c.onBound);
  ASSERT_EQ(inside["verdict"], "minimum") << inside["message"];
  EXPECT_EQ(onBound["verdict"], inside["verdict"]) << onBound["message"];
  EXPECT_EQ(onBound["at_bound"], inside["at_bound"]);
  const int budget = onBound["budget"].get<int>();
  EXPECT_LE(onBound["evaluations"].get<int>(), 2 * inside["evaluations"].get<int>())
      << "just inside: " << inside["evaluations"] << " of " << budget;

  std::vector<double> fitted;
  for (const std::string& n : names) fitted.push_back(onBound["parameters"][n].get<double>());
  if (c.binds) {
    EXPECT_EQ(onBound["at_bound"], (nlohmann::json{{p, c.onBound == c.lower ? "lower" : "upper"}}));
    const nlohmann::json fixed = fitReport({model.prefix, "--fix", p + "=" + exactText(c.onBound)});
    ASSERT_EQ(fixed["verdict"], "minimum") << fixed["message"];
    EXPECT_EQ(onBound["parameters"][p].get<double>(), c.onBound);
    for (std::size_t j = 0; j < names.size(); ++j) {
      if (names[j] == p) continue;
      EXPECT_GE(lre(fitted[j], fixed["parameters"][names[j]].get<double>()), kDigitsAgainstFixed)
          << names[j] << " = " << exactText(fitted[j]);
    }
    EXPECT_NEAR(onBound["sum_of_squares"].get<double>(), fixed["sum_of_squares"].get<double>(),
                1e-9 * fixed["sum_of_squares"].get<double>());
  } else {
    EXPECT_EQ(onBound["at_bound"], nlohmann::json::object());
    if (model.accuracy && model.accuracy->canonical) fitted = model.accuracy->canonical(fitted);
    const std::vector<long double>& exact = model.exactMinimum->parameters;
    for (std::size_t j = 0; j < names.size(); ++j) {
      EXPECT_GE(lre(fitted[j], exact[j]), kDigitsAgainstExact) << names[j] << " = " << exactText(fitted[j]);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, StartOnABound,
                         SCENARIO_ROWS(testing_support::StartOnBound, "starts on a bound", boundScenarios.startsOnBounds));

}  // namespace

namespace {

// ---- A bound binds on its lower side as on its upper: a parameter held
// above its optimum by a lower bound ends on the bound with the others at
// the values of the fit with it fixed there, its standard error that of
// the fit without the bound, and the degrees of freedom m − p with it
// among the p estimated.

using BoundAsFixing = ScenarioRow<testing_support::BoundAsFixing>;

class ALowerBoundAboveTheOptimum : public testing::TestWithParam<BoundAsFixing> {};

TEST_P(ALowerBoundAboveTheOptimum, ActsAsFixingThere) {
  FAIL_IF_NO_MODEL_PROVIDES(GetParam());
  const ModelExpectations& model = *GetParam().model;
  const testing_support::BoundAsFixing& c = GetParam().row;
  const std::vector<std::string> names = parameterNames(model);
  const std::string p = c.parameter, at = p + "=" + exactText(c.lower);
  const nlohmann::json fixed = fitReport({model.prefix, "--fix", at});
  const nlohmann::json bounded = fitReport({model.prefix, "--lower", at});
  ASSERT_EQ(fixed["verdict"], "minimum") << fixed["message"];
  ASSERT_EQ(bounded["verdict"], "minimum") << bounded["message"];
  EXPECT_EQ(bounded["at_bound"], (nlohmann::json{{p, "lower"}}));
  EXPECT_EQ(bounded["parameters"][p].get<double>(), c.lower);
  for (const std::string& n : names) {
    if (n == p) continue;
    EXPECT_GE(lre(bounded["parameters"][n].get<double>(), fixed["parameters"][n].get<double>()), c.digits) << n;
  }
  EXPECT_NEAR(bounded["sum_of_squares"].get<double>(), fixed["sum_of_squares"].get<double>(),
              c.sumOfSquaresTolerance * fixed["sum_of_squares"].get<double>());
  EXPECT_TRUE(bounded["standard_errors"][p].is_number());
  EXPECT_EQ(bounded["degrees_of_freedom"], model.catalog.abscissae - names.size());
  EXPECT_EQ(fixed["degrees_of_freedom"], model.catalog.abscissae - names.size() + 1);
}

INSTANTIATE_TEST_SUITE_P(Models, ALowerBoundAboveTheOptimum,
                         SCENARIO_ROWS(testing_support::BoundAsFixing, "a lower bound above an optimum", boundScenarios.lowerBoundAsFixing));

}  // namespace

namespace {

// ---- Bounds far from a parameter's scale change nothing: the fit is the
// fit without them, call for call.

// The cases, each model's boundScenarios.farBounds.
using FarBounds = ScenarioRow<testing_support::FarBounds>;

class BoundsFarAway : public testing::TestWithParam<FarBounds> {};

TEST_P(BoundsFarAway, LeaveTheFitAsWithoutThem) {
  FAIL_IF_NO_MODEL_PROVIDES(GetParam());
  const std::string& model = GetParam().model->prefix;
  std::vector<std::string> arguments{model};
  arguments.insert(arguments.end(), GetParam().row.arguments.begin(), GetParam().row.arguments.end());
  const nlohmann::json free = fitReport({model});
  const nlohmann::json bounded = fitReport(arguments);
  ASSERT_EQ(free["verdict"], "minimum") << free["message"];
  EXPECT_EQ(bounded["verdict"], "minimum") << bounded["message"];
  EXPECT_EQ(bounded["parameters"], free["parameters"]);
  EXPECT_EQ(bounded["sum_of_squares"], free["sum_of_squares"]);
  EXPECT_EQ(bounded["standard_errors"], free["standard_errors"]);
  EXPECT_EQ(bounded["evaluations"], free["evaluations"]);
  EXPECT_EQ(bounded["at_bound"], nlohmann::json::object());
}

INSTANTIATE_TEST_SUITE_P(Bounds, BoundsFarAway,
                         SCENARIO_ROWS(testing_support::FarBounds, "bounds far from the parameters", boundScenarios.farBounds));

// A far bound the fit does reach still holds: from a start where some
// parameters run off, bounded far out they end on their bounds, the others
// at their values with them fixed there.

using FarBoundReached = ScenarioRow<testing_support::FarBoundReached>;

class AFarBoundTheFitReaches : public testing::TestWithParam<FarBoundReached> {};

TEST_P(AFarBoundTheFitReaches, Holds) {
  FAIL_IF_NO_MODEL_PROVIDES(GetParam());
  const ModelExpectations& model = *GetParam().model;
  const testing_support::FarBoundReached& c = GetParam().row;
  const std::vector<std::string> names = parameterNames(model);
  ASSERT_EQ(c.start.size(), names.size());
  const auto isBounded = [&](const std::string& name) {
    return std::find(c.bounded.begin(), c.bounded.end(), name) != c.bounded.end();
  };
  std::vector<std::string> fixedArguments{model.prefix}, boundedArguments{model.prefix};
  for (std::size_t j = 0; j < names.size(); ++j) {
    if (!isBounded(names[j])) fixedArguments.insert(fixedArguments.end(), {"--param", names[j] + "=" + exactText(c.start[j])});
    boundedArguments.insert(boundedArguments.end(), {"--param", names[j] + "=" + exactText(c.start[j])});
  }
  nlohmann::json atBound = nlohmann::json::object();
  for (const std::string& name : c.bounded) {
    fixedArguments.insert(fixedArguments.end(), {"--fix", name + "=" + exactText(c.lower)});
    boundedArguments.insert(boundedArguments.end(), {"--lower", name + "=" + exactText(c.lower)});
    atBound[name] = "lower";
  }
  const nlohmann::json fixed = fitReport(fixedArguments);
  const nlohmann::json bounded = fitReport(boundedArguments);
  ASSERT_EQ(fixed["verdict"], "minimum") << fixed["message"];
  EXPECT_EQ(bounded["verdict"], "minimum") << bounded["message"];
  EXPECT_EQ(bounded["at_bound"], atBound);
  for (const std::string& name : names) {
    if (isBounded(name)) {
      EXPECT_EQ(bounded["parameters"][name].get<double>(), c.lower) << name;
    } else {
      EXPECT_GE(lre(bounded["parameters"][name].get<double>(), fixed["parameters"][name].get<double>()), c.digits)
          << name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Models, AFarBoundTheFitReaches,
                         SCENARIO_ROWS(testing_support::FarBoundReached, "a far bound a fit reaches", boundScenarios.farBoundReached));

}  // namespace

namespace {

// ---- Bounds that leave no room: refused, one line, exit status 2, with
// what to give instead.

// The cases, each model's boundScenarios.withoutRoom.
using NoRoom = ScenarioRow<testing_support::BoundsWithoutRoom>;

class BoundsWithoutRoom : public testing::TestWithParam<NoRoom> {};

TEST_P(BoundsWithoutRoom, AreRefusedWithTheFixToGive) {
  FAIL_IF_NO_MODEL_PROVIDES(GetParam());
  std::vector<std::string> arguments{"fit", GetParam().model->prefix};
  arguments.insert(arguments.end(), GetParam().row.arguments.begin(), GetParam().row.arguments.end());
  const Outcome run = runModelhost(arguments);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_NE(run.err.find(GetParam().row.mentions), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, BoundsWithoutRoom,
                         SCENARIO_ROWS(testing_support::BoundsWithoutRoom, "bounds that leave no room", boundScenarios.withoutRoom));

}  // namespace

namespace {

// ---- The polishing stays inside the bounds, and reaches there what it
// reaches without them.

// A straight line over t, which keeps every parameter vector it is called
// with: (0,1), (1,3), (2,2), (3,5), whose least-squares line is
// 1.1 + 1.1·t.
struct Line {
  std::vector<double> t{0, 1, 2, 3};
  std::vector<double> y{1, 3, 2, 5};
  std::vector<double> values = std::vector<double>(t.size());
  std::vector<std::vector<double>> calls{};

  fit::ModelFunction function() {
    return [this](std::span<const double> x) {
      calls.emplace_back(x.begin(), x.end());
      for (std::size_t i = 0; i < t.size(); ++i) values[i] = x[0] + x[1] * t[i];
      return std::span<const double>(values);
    };
  }
};

fit::Problem problemFor(const fit::ModelFunction& model, const fit::FitData& data,
                        const std::vector<fit::FitParameter>& parameters) {
  fit::Problem problem{&model, &data, std::vector<double>(data.y.size(), 1.0), {}, {}, {}, 1000};
  for (std::size_t j = 0; j < parameters.size(); ++j) {
    problem.whole.push_back(parameters[j].start);
    problem.free.push_back(j);
    problem.transforms.emplace_back(parameters[j].lower, parameters[j].upper);
  }
  problem.searching = false;
  return problem;
}

// Off every bound.
fit::EndPoint endAt(fit::Problem& problem, std::vector<double> x) {
  const std::size_t n = x.size();
  fit::EndPoint end{std::move(x), fit::Vector(static_cast<Eigen::Index>(problem.data->y.size())),
                    std::vector<fit::Bound>(n, fit::Bound::none)};
  fit::residualsAt(problem, end.x, end.r);
  end.plainNorm = problem.plain.blueNorm();
  return end;
}

void expectEveryCallInside(const Line& line, const std::vector<fit::FitParameter>& parameters) {
  for (const std::vector<double>& x : line.calls) {
    for (std::size_t j = 0; j < parameters.size(); ++j) {
      EXPECT_GE(x[j], parameters[j].lower) << "a call at " << exactText(x[0]) << ", " << exactText(x[1]);
      EXPECT_LE(x[j], parameters[j].upper) << "a call at " << exactText(x[0]) << ", " << exactText(x[1]);
    }
  }
}

TEST(FitBoundsPolishing, NeverStepsBeyondABound) {
  // The slope held at 1 or below, the end at 0.99, off the bound: the
  // Gauss-Newton step to the line's 1.1 would cross it.
  Line line;
  const fit::ModelFunction model = line.function();
  const fit::FitData data{line.y};
  const std::vector<fit::FitParameter> parameters{{"a", 1.3}, {"b", 0.99, false, -kInf, 1}};
  fit::Problem problem = problemFor(model, data, parameters);
  fit::EndPoint end = endAt(problem, {1.3, 0.99});
  const double before = end.r.norm();

  fit::polish(problem, parameters, end, fit::endJacobian(problem, parameters, end));
  expectEveryCallInside(line, parameters);
  EXPECT_LE(end.x[1], 1.0);
  EXPECT_LE(end.r.norm(), before);
}

TEST(FitBoundsPolishing, BesideTheBoundsReachesTheLeastSquaresLine) {
  // The line's 1.1, 1.1 lies 1e-4 inside bounds on both sides of each,
  // less than the Jacobian's central step away: the end's differences
  // there have the room to the bound as their step, whose rounding (about
  // 3ε·|r|/1e-4 in a column) leaves the end within 1e-11 of the line.
  Line line;
  const fit::ModelFunction model = line.function();
  const fit::FitData data{line.y};
  const double room = 1e-4;
  const std::vector<fit::FitParameter> parameters{{"a", 1.13, false, 1.1 - room, 1.1 + room + 0.05},
                                                  {"b", 1.08, false, 1.1 - room - 0.05, 1.1 + room}};
  fit::Problem problem = problemFor(model, data, parameters);
  fit::EndPoint end = endAt(problem, {1.13, 1.08});

  fit::polish(problem, parameters, end, fit::endJacobian(problem, parameters, end));
  expectEveryCallInside(line, parameters);
  EXPECT_NEAR(end.x[0], 1.1, 1e-11);
  EXPECT_NEAR(end.x[1], 1.1, 1e-11);
  EXPECT_NEAR(end.plainNorm, std::sqrt(2.7), 1e-12);
}

// A whole fit with bounds that do not bind reaches the exact minimiser to
// the model's floors without them (fit/FitAccuracyTest.cpp), inside them.

using BoundsThatDoNotBind = ScenarioRow<std::vector<std::string>>;

class ABoundedFit : public testing::TestWithParam<BoundsThatDoNotBind> {};

// The bounds' arguments: "--lower" or "--upper", then name=value.
struct BoundArgument {
  std::string option, name;
  double value;
};

std::vector<BoundArgument> boundsIn(const std::vector<std::string>& arguments) {
  std::vector<BoundArgument> bounds;
  for (std::size_t k = 0; k + 1 < arguments.size(); k += 2) {
    const std::string& setting = arguments[k + 1];
    const std::size_t equals = setting.find('=');
    bounds.push_back({arguments[k], setting.substr(0, equals), std::stod(setting.substr(equals + 1))});
  }
  return bounds;
}

TEST_P(ABoundedFit, ReachesTheUnboundedAccuracy) {
  FAIL_IF_NO_MODEL_PROVIDES(GetParam());
  const ModelExpectations& model = *GetParam().model;
  ASSERT_TRUE(model.accuracy && model.exactMinimum) << model.prefix << ": no accuracy floors or exact minimum";
#if defined(_WIN32)
  const double floor = model.accuracy->onWindows.parameters;
#else
  const double floor = model.accuracy->onLinux.parameters;
#endif
  const std::vector<std::string> names = parameterNames(model);
  std::vector<std::string> arguments{model.prefix};
  arguments.insert(arguments.end(), GetParam().row.begin(), GetParam().row.end());
  const nlohmann::json bounded = fitReport(arguments);
  ASSERT_EQ(bounded["verdict"], "minimum") << bounded["message"];
  std::vector<double> fitted;
  for (const std::string& n : names) fitted.push_back(bounded["parameters"][n].get<double>());
  // Each end inside its bound.
  const std::vector<BoundArgument> bounds = boundsIn(GetParam().row);
  ASSERT_FALSE(bounds.empty());
  for (const BoundArgument& bound : bounds) {
    const double end = bounded["parameters"][bound.name].get<double>();
    if (bound.option == "--lower") {
      EXPECT_GE(end, bound.value) << bound.name;
    } else {
      ASSERT_EQ(bound.option, "--upper");
      EXPECT_LE(end, bound.value) << bound.name;
    }
  }
  if (model.accuracy->canonical) fitted = model.accuracy->canonical(fitted);
  for (std::size_t j = 0; j < names.size(); ++j) {
    EXPECT_GE(lre(fitted[j], model.exactMinimum->parameters[j]), floor) << names[j] << " = " << exactText(fitted[j]);
  }
}

INSTANTIATE_TEST_SUITE_P(Models, ABoundedFit,
                         SCENARIO_ROWS(std::vector<std::string>, "bounds that do not bind", boundScenarios.boundsThatDoNotBind));

}  // namespace
