// Bounds in a fit, against references apart from the fitter: the exact
// minimisers in the models' expectations, the same fit with parameters
// fixed at their bounds, the same fit without bounds, and answers worked
// out by hand (the transforms' rounding, a straight line's least squares).
// The transforms give back what they are given; a start on a bound fits as
// well as one just inside it; a bound binds on its lower side as on its
// upper; bounds far from a parameter change nothing, and hold where the fit
// reaches them; bounds that leave a parameter no room are refused; the
// polishing stays inside the bounds and reaches there what it reaches
// without them.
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

namespace {

using testing_support::lre;
using testing_support::ModelExpectations;
using testing_support::Outcome;
using testing_support::runModelhost;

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

const ModelExpectations& expectationsOf(const std::string& alias) {
  for (const ModelExpectations& model : testing_support::modelExpectations()) {
    if (model.catalog.alias == alias) return model;
  }
  ADD_FAILURE() << "no expectations for " << alias;
  return testing_support::modelExpectations().front();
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

struct StartOnBound {
  const char* name;
  const char* model;  // alias
  const char* parameter;
  double lower, upper;
  double onBound, inside;
  bool binds;  // the constrained minimum lies on the bound started on
};

void PrintTo(const StartOnBound& s, std::ostream* os) { *os << s.name; }

// The least LRE of the parameters against the fixed fit where the bound
// binds (the others), against the exact minimiser where it does not. The
// cases below reach 11.2 and 9.8 digits on Linux and on Windows.
constexpr double kDigitsAgainstFixed = 10;
constexpr double kDigitsAgainstExact = 9;

class StartOnABound : public testing::TestWithParam<StartOnBound> {};

TEST_P(StartOnABound, FitsAsWellAsAStartJustInside) {
  const StartOnBound& c = GetParam();
  const ModelExpectations& model = expectationsOf(c.model);
  const std::vector<std::string> names = parameterNames(model);
  const std::string p = c.parameter;
  std::vector<std::string> arguments{c.model};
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
    const nlohmann::json fixed = fitReport({c.model, "--fix", p + "=" + exactText(c.onBound)});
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

// Osborne 1's optimum has x1 = 0.3754, x4 = 0.01287, x5 = 0.02212; Bard's
// x1 = 0.08241.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartOnABound,
    testing::Values(
        StartOnBound{"TwoSidedUpperNotBinding", "osborne1", "x1", 0, 1, 1, 0.999, false},
        StartOnBound{"TwoSidedLowerNotBinding", "osborne1", "x1", 0, 1, 0, 0.001, false},
        StartOnBound{"NarrowLowerNotBinding", "osborne1", "x1", 0.3, 0.5, 0.3, 0.3001, false},
        StartOnBound{"OneSidedLowerNotBinding", "osborne1", "x1", 0.3, kInf, 0.3, 0.3001, false},
        StartOnBound{"OneSidedUpperBinding", "osborne1", "x1", -kInf, 0.3, 0.3, 0.2999, true},
        StartOnBound{"TwoSidedUpperBinding", "osborne1", "x1", 0.1, 0.3, 0.3, 0.2999, true},
        StartOnBound{"SmallOneSidedLowerBinding", "osborne1", "x4", 0.013, kInf, 0.013, 0.0131, true},
        StartOnBound{"SmallOneSidedUpperBinding", "osborne1", "x4", -kInf, 0.012, 0.012, 0.0119, true},
        StartOnBound{"SmallTwoSidedUpperBinding", "osborne1", "x4", 0, 0.012, 0.012, 0.0119, true},
        StartOnBound{"SmallOneSidedLowerNotBinding", "osborne1", "x5", 0.02, kInf, 0.02, 0.0201, false},
        StartOnBound{"SmallTwoSidedLowerBinding", "osborne1", "x5", 0.023, 0.1, 0.023, 0.0231, true},
        StartOnBound{"SmallTwoSidedUpperBinding5", "osborne1", "x5", 0, 0.02, 0.02, 0.0199, true},
        StartOnBound{"BardOneSidedLowerBinding", "bard", "x1", 0.1, kInf, 0.1, 0.1001, true},
        StartOnBound{"BardTwoSidedUpperBinding", "bard", "x1", 0, 0.05, 0.05, 0.0499, true},
        StartOnBound{"BardTwoSidedLowerNotBinding", "bard", "x1", 0, 1, 0, 0.001, false}),
    [](const testing::TestParamInfo<StartOnBound>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// ---- A bound binds on its lower side as on its upper: Bard's x1 held
// above its optimum, 0.0824, at 0.1 ends on the bound with the others at
// the values of the fit with x1 fixed there (11.6 digits on Linux and on
// Windows), its standard error that of the fit without the bound, and
// the degrees of freedom m − p with x1 among the p estimated.

TEST(FitBounds, ALowerBoundAboveTheOptimumActsAsFixingThere) {
  const ModelExpectations& model = expectationsOf("bard");
  const std::vector<std::string> names = parameterNames(model);
  const nlohmann::json fixed = fitReport({"bard", "--fix", "x1=0.1"});
  const nlohmann::json bounded = fitReport({"bard", "--lower", "x1=0.1"});
  ASSERT_EQ(fixed["verdict"], "minimum") << fixed["message"];
  ASSERT_EQ(bounded["verdict"], "minimum") << bounded["message"];
  EXPECT_EQ(bounded["at_bound"], (nlohmann::json{{"x1", "lower"}}));
  EXPECT_EQ(bounded["parameters"]["x1"].get<double>(), 0.1);
  for (const char* n : {"x2", "x3"}) {
    EXPECT_GE(lre(bounded["parameters"][n].get<double>(), fixed["parameters"][n].get<double>()), 11) << n;
  }
  EXPECT_NEAR(bounded["sum_of_squares"].get<double>(), fixed["sum_of_squares"].get<double>(),
              1e-12 * fixed["sum_of_squares"].get<double>());
  EXPECT_TRUE(bounded["standard_errors"]["x1"].is_number());
  EXPECT_EQ(bounded["degrees_of_freedom"], model.catalog.abscissae - names.size());
  EXPECT_EQ(fixed["degrees_of_freedom"], model.catalog.abscissae - names.size() + 1);
}

}  // namespace

namespace {

// ---- Bounds far from a parameter's scale change nothing: the fit is the
// fit without them, call for call.

struct FarBounds {
  const char* name;
  std::vector<std::string> arguments;  // after "fit osborne1"
};

void PrintTo(const FarBounds& f, std::ostream* os) { *os << f.name; }

class BoundsFarAway : public testing::TestWithParam<FarBounds> {};

TEST_P(BoundsFarAway, LeaveTheFitAsWithoutThem) {
  std::vector<std::string> arguments{"osborne1"};
  arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
  const nlohmann::json free = fitReport({"osborne1"});
  const nlohmann::json bounded = fitReport(arguments);
  ASSERT_EQ(free["verdict"], "minimum") << free["message"];
  EXPECT_EQ(bounded["verdict"], "minimum") << bounded["message"];
  EXPECT_EQ(bounded["parameters"], free["parameters"]);
  EXPECT_EQ(bounded["sum_of_squares"], free["sum_of_squares"]);
  EXPECT_EQ(bounded["standard_errors"], free["standard_errors"]);
  EXPECT_EQ(bounded["evaluations"], free["evaluations"]);
  EXPECT_EQ(bounded["at_bound"], nlohmann::json::object());
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, BoundsFarAway,
    testing::Values(FarBounds{"WideTwoSided", {"--lower", "x1=-1e12", "--upper", "x1=1e12"}},
                    FarBounds{"OverflowingSpan", {"--lower", "x1=-1e308", "--upper", "x1=1e308"}},
                    FarBounds{"LargestSpan", {"--lower", "x1=-1.7976931348623157e308", "--upper", "x1=1.7976931348623157e308"}},
                    FarBounds{"WideLower", {"--lower", "x1=-1e12"}},
                    FarBounds{"WideUpper", {"--upper", "x1=1e12"}},
                    FarBounds{"FarLower", {"--lower", "x1=-1e300"}},
                    FarBounds{"WideOnEvery", {"--lower", "x1=-1e12", "--upper", "x2=1e12", "--lower", "x3=-1e12",
                                              "--upper", "x3=1e12", "--lower", "x4=-1e6", "--upper", "x5=1e6"}}),
    [](const testing::TestParamInfo<FarBounds>& info) { return std::string(info.param.name); });

// A far bound the fit does reach still holds: from 10 x0 Bard's x2 and x3
// run off towards minus infinity; bounded at −10⁴, 1000 times their start
// away, they end on their bounds, x1 at its value with them fixed there.
TEST(FitBounds, AFarBoundTheFitReachesHolds) {
  const nlohmann::json fixed =
      fitReport({"bard", "--param", "x1=10", "--fix", "x2=-1e4", "--fix", "x3=-1e4"});
  const nlohmann::json bounded = fitReport(
      {"bard", "--param", "x1=10", "--param", "x2=10", "--param", "x3=10", "--lower", "x2=-1e4", "--lower", "x3=-1e4"});
  ASSERT_EQ(fixed["verdict"], "minimum") << fixed["message"];
  EXPECT_EQ(bounded["verdict"], "minimum") << bounded["message"];
  EXPECT_EQ(bounded["at_bound"], (nlohmann::json{{"x2", "lower"}, {"x3", "lower"}}));
  EXPECT_EQ(bounded["parameters"]["x2"].get<double>(), -1e4);
  EXPECT_EQ(bounded["parameters"]["x3"].get<double>(), -1e4);
  EXPECT_GE(lre(bounded["parameters"]["x1"].get<double>(), fixed["parameters"]["x1"].get<double>()), 11);
}

}  // namespace

namespace {

// ---- Bounds that leave no room: refused, one line, exit status 2, with
// what to give instead.

struct NoRoom {
  const char* name;
  std::vector<std::string> arguments;  // after "fit osborne1"
  std::string mentions;
};

void PrintTo(const NoRoom& b, std::ostream* os) { *os << b.name; }

class BoundsWithoutRoom : public testing::TestWithParam<NoRoom> {};

TEST_P(BoundsWithoutRoom, AreRefusedWithTheFixToGive) {
  std::vector<std::string> arguments{"fit", "osborne1"};
  arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
  const Outcome run = runModelhost(arguments);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_NE(run.err.find(GetParam().mentions), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoundsWithoutRoom,
    testing::Values(NoRoom{"StartOnThem", {"--lower", "x1=0.5", "--upper", "x1=0.5", "--param", "x1=0.5"}, "--fix x1=0.5"},
                    NoRoom{"StandardStart", {"--lower", "x1=0.5", "--upper", "x1=0.5"}, "--fix x1=0.5"},
                    NoRoom{"StartElsewhere", {"--lower", "x4=0.25", "--upper", "x4=0.25"}, "--fix x4=0.25"},
                    NoRoom{"JsonToo", {"--lower", "x2=-3", "--upper", "x2=-3", "--json"}, "--fix x2=-3"}),
    [](const testing::TestParamInfo<NoRoom>& info) { return std::string(info.param.name); });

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
TEST(FitBoundsPolishing, ABoundedFitReachesTheUnboundedAccuracy) {
  const ModelExpectations& model = expectationsOf("osborne1");
#if defined(_WIN32)
  const double floor = model.accuracy->onWindows.parameters;
#else
  const double floor = model.accuracy->onLinux.parameters;
#endif
  const std::vector<std::string> names = parameterNames(model);
  const nlohmann::json bounded =
      fitReport({"osborne1", "--lower", "x4=0", "--upper", "x4=10", "--lower", "x5=0", "--upper", "x5=10"});
  ASSERT_EQ(bounded["verdict"], "minimum") << bounded["message"];
  std::vector<double> fitted;
  for (const std::string& n : names) fitted.push_back(bounded["parameters"][n].get<double>());
  EXPECT_GE(fitted[3], 0);
  EXPECT_LE(fitted[3], 10);
  EXPECT_GE(fitted[4], 0);
  EXPECT_LE(fitted[4], 10);
  if (model.accuracy->canonical) fitted = model.accuracy->canonical(fitted);
  for (std::size_t j = 0; j < names.size(); ++j) {
    EXPECT_GE(lre(fitted[j], model.exactMinimum->parameters[j]), floor) << names[j] << " = " << exactText(fitted[j]);
  }
}

}  // namespace
