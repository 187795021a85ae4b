// Bard (Moré, Garbow and Hillstrom's problem 8): y = t / ((16 − t)·x2 +
// w·x3) + x1, w = t for t ≤ 8, else 16 − t.
#include <cmath>
#include <limits>

#include "description/ModelExpectations.h"

namespace testing_support {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::nan("");

Extended extended(const std::vector<double>& x, double t) {
  const long double s = t;
  const long double w = s > 8 ? 16 - s : s;
  return extendedSum({s / ((16 - s) * x[1] + x[2] * w), x[0]});
}

// The published abscissae 1 .. 15, and t around the switch and beyond 16.
std::vector<double> abscissae() {
  std::vector<double> t;
  for (int k = 1; k <= 15; ++k) t.push_back(k);
  t.insert(t.end(), {7.999, 8.001, 15.5, 16.5, 40.0});
  return t;
}

}  // namespace

ModelExpectations expectBard() {
  return {
      .catalog = {.alias = "bard",
                  .kind = "curve",
                  .properties = {15, 18, 19},
                  .starts = {1, 1, 1},
                  .abscissae = 15,
                  .firstAbscissa = 1,
                  .lastAbscissa = 15,
                  .dataFile = "bard.csv"},
      .values =
          {
              // 8 / (8·0.25 + 0.75·8) + 0.5 = 8/8 + 0.5.
              {"AtEightWIsT", {0.5, 0.25, 0.75}, {8.0}, 1.5},
              // Just above 8, t = 8 + 2^-49 and w = 16 − t = 8 − 2^-49 (both
              // exact). With x2 = 0 the value is t / w = 1 + 2^-51 (rounded);
              // w = t would give 1.
              {"JustAboveEightWIsSixteenMinusT", {0.0, 0.0, 1.0}, {8.0 + 0x1p-49}, 1.0 + 0x1p-51},
              {"AtSixteenDenominatorIsZero", {0.5, 0.25, 0.75}, {16.0}, kInf},
              {"ZeroOverZeroIsNaN", {0.5, 0.0, 2.0}, {0.0}, kNaN},
              {"AtTimeZeroValueIsX1", {0.3, 0.25, 0.75}, {0.0}, 0.3},
              // w = 16 − 20 = −4: 20 / (−4·0.25 + 0.75·(−4)) + 0.5 = −5 + 0.5.
              {"AboveSixteenAsWritten", {0.5, 0.25, 0.75}, {20.0}, -4.5},
              // w = t = 1: 1 / (15 + 1) + 1, the published start at t = 1.
              {"StartPointAtOne", {1.0, 1.0, 1.0}, {1.0}, 1.0625},
              {"NaNAbscissa", {0.5, 0.25, 0.75}, {kNaN}, kNaN},
              {"PlusInfinity", {0.5, 1.0, 1.0}, {kInf}, kNaN},
              {"MinusInfinity", {0.5, 1.0, 1.0}, {-kInf}, kNaN},
          },
      .lookups = {"P13", "P15", "P18", "P19", "I1", "O1"},
      .extendedPrecision = {.formula = extended,
                            .parameterSets = {{1.0, 1.0, 1.0}, {0.0824106, 1.13304, 2.34370}},
                            .abscissae = abscissae(),
                            .epsilons = 4},
      .aliasing = {.parameters = {1.0, 1.0, 1.0}, .abscissae = {3, 1, 5, 9, 12}},
      // y(1) = 1 + 1/16, y(8) = 1 + 8/16, y(15) = 1 + 15/(1 + 1).
      .defaultOutput = {.rows = 16, .checked = {{1, "1", 1.0625}, {8, "8", 1.5}, {15, "15", 8.5}}},
      // From 10 x0 and 100 x0, x2 and x3 run off to minus infinity and f
      // approaches 17.4286, the sum of squares about the data's mean.
      .published = PublishedResults{.initialSumOfSquares = 41.6817,
                                    .minimumSumOfSquares = 8.21487e-3,
                                    .limitAtInfinity = 17.4286,
                                    .starts = {{"x0", {1, 1, 1}, "minimum"},
                                               {"10 x0", {10, 10, 10}, "runaway"},
                                               {"100 x0", {100, 100, 100}, "runaway"}}},
      // scripts/exact-minima.py: Bard
      .exactMinimum = ExactMinimum{8.21487730657897981790197e-3L, {8.24105597497889827584207e-2L, 1.133036092029722484540739L, 2.343695178642536444211455L}},
      // scripts/exact-minima.py: Bard
      .exactUncertainty = ExactUncertainty{2.616434805000081884310186e-2L, 12, {1.237416300855640991380576e-2L, 3.078999495776890848563439e-1L, 2.962779018304054177242446e-1L}, {{1.0L, 7.532351995116593e-1L, -7.24607540108669e-1L}, {7.532351995116593e-1L, 1.0L, -9.973600296091444e-1L}, {-7.24607540108669e-1L, -9.973600296091444e-1L, 1.0L}}},
      // scripts/exact-minima.py: Bard, weighted
      .weightedFit = WeightedFit{{0.01, 0.02, 0.03, 0.01, 0.02, 0.03, 0.01, 0.02, 0.03, 0.01, 0.02, 0.03, 0.01, 0.02, 0.03}, 1.077714565342040590459459e+1L, {9.633338882554116387227027e-2L, 1.468297936803294129132004L, 2.022129001484878501603409L}, {7.467497727749009615489963e-3L, 2.358303994239084615058705e-1L, 2.242679406096858579245568e-1L}, {7.879775529420703433616213e-3L, 2.488505089956263507599756e-1L, 2.366496910850047805030189e-1L}},
      // scripts/exact-intervals.py: Bard, the profile intervals at 0.95 and 0.99
      .exactIntervals = {{0.95L, 2.178812829667228866326344L, {{5.551652003651368185828101e-2L, 1.095440497934266256255313e-1L}, {6.195586281697125556338982e-1L, 2.058513930335105506578012L}, {1.445229881543681020496264L, 2.834080921108759982548778L}}}, {0.99L, 3.054539589392902130857093L, {{4.482929233757590358354638e-2L, 1.204579475175382050218147e-1L}, {4.819633604298040571920275e-1L, 2.627884410711045489328979L}, {8.873086475818955598118465e-1L, 2.964216180293295068311404L}}}},
      // With x2 and x3 kept off the pole's side, 10 x0 and 100 x0 reach the
      // minimum instead of running off.
      .boundedStarts = {{{"--param", "x1=10", "--param", "x2=10", "--param", "x3=10", "--lower", "x2=0", "--lower", "x3=0"}, 8.21487e-3},
                        {{"--param", "x1=100", "--param", "x2=100", "--param", "x3=100", "--lower", "x2=0", "--lower", "x3=0"}, 8.21487e-3}},
      // x1, the level the rational term is added to, fixed and bounded.
      // Held below half its optimum (0.0412) and started at a quarter, x2
      // and x3 stay positive, away from the pole's side, and the fit ends
      // on the bound; the others reach 12.0 digits with x1 fixed at its
      // optimum and 11.9 against the fit fixed at the bound; x1 ≥ 0 does
      // not bind, and the fit reaches 12.4, on both builds.
      .optionScenarios = OptionScenarios{.parameter = 0,
                                         .boundAt = 0.5,
                                         .startAt = 0.25,
                                         .looseBound = 0,
                                         .fixedDigits = 11.5,
                                         .boundedDigits = 11,
                                         .looseDigits = 11.5},
      // Starts on a bound against starts just inside it, about the optimum's
      // x1 = 0.08241: a lower bound of 0.1 above it and an upper one of 0.05
      // below it, both binding, and 0 … 1 about it, not binding.
      .boundScenarios = {.startsOnBounds = {{"OneSidedLowerBinding", "x1", 0.1, kInf, 0.1, 0.1001, true},
                                            {"TwoSidedUpperBinding", "x1", 0, 0.05, 0.05, 0.0499, true},
                                            {"TwoSidedLowerNotBinding", "x1", 0, 1, 0, 0.001, false}},
                         // x1 held above its optimum, 0.0824, at 0.1: the
                         // others reach 11.6 digits of the fit with x1
                         // fixed there, on Linux and on Windows.
                         .lowerBoundAsFixing = BoundAsFixing{"x1", 0.1, 11, 1e-12},
                         // From 10 x0 x2 and x3 run off towards minus
                         // infinity; bounded at −10⁴, 1000 times their
                         // start away, they end on the bounds, and x1
                         // reaches the fit with them fixed there to 11
                         // digits.
                         .farBoundReached = FarBoundReached{{10, 10, 10}, {"x2", "x3"}, -1e4, 11}},
      .reportScenarios = {
          // x1 held at or below 0.07, below its optimum 0.0824 and started at
          // 0.05: the fit ends on the bound, its intervals one-sided.
          .oneSided = OneSidedInterval{{"--upper", "x1=0.07", "--param", "x1=0.05"}, "x1", "upper", 0.07, "0.07"},
          // x2 ≥ 0.8 does not bind (x2 = 1.133 at the optimum), but the
          // profile of x2 stays below the level down to it (the exact lower
          // end at 0.95 is 0.6196): an open lower end, from 1.5.
          .openEnd = OpenProfileEnd{{"--lower", "x2=0.8", "--param", "x2=1.5"}, "x2", "lower"},
          // (0.1, 1.2, 2.3): the denominators (16 − t)·x2 + w·x3 positive at
          // every t, and away from both x0 = (1, 1, 1) and the published
          // data's optimum, so that the fit has the way to go.
          .weightedExactFit = std::vector<double>{0.1, 1.2, 2.3}},
      // From 10 x0, x2 and x3 run off: with a budget of 100 calls they end
      // near −8·10⁴, beyond 1000 times their start of 10, and the fit is
      // called a run-off; with 50 they end near −6·10³, below it, and the
      // budget is what stopped it.
      .fitEnds = {{"TenX0FarOutWithinTheBudget",
                   {"--param", "x1=10", "--param", "x2=10", "--param", "x3=10", "--budget", "100"}, "runaway",
                   {"x2 = ", "x3 = ", "run off towards infinity"}},
                  {"TenX0NotYetFarOut",
                   {"--param", "x1=10", "--param", "x2=10", "--param", "x3=10", "--budget", "50"}, "budget",
                   {"budget of 50", "--budget"}},
                  // t = 16 is a pole for every parameter value: (16 − t)·x2
                  // + w·x3 is 0 there.
                  {"PointAtThePole", {}, "non_finite_start", {"point 4", "not defined there", "remove those points"},
                   "t,y\n1,0.14\n2,0.18\n3,0.22\n16,2.5\n5,0.29\n"},
                  // Starts of the random scan (x0 times 10^(−1…2)) that end
                  // at local minima with a pole between two abscissae
                  // (x2 < 0 < x3), f = 0.932775 and 1.00382: minima, named
                  // as local ones beside the published 8.21487e-3.
                  {"LocalMinimumWithAPoleBetweenSixAndSeven",
                   {"--param", "x1=0.46971", "--param", "x2=0.19426", "--param", "x3=88.89956"}, "minimum",
                   {"a local minimum (one the fits of bard are known to meet)", "0.00821487"}},
                  {"LocalMinimumWithAPoleBetweenOneAndTwo",
                   {"--param", "x1=0.28182", "--param", "x2=0.13383", "--param", "x3=8.86191"}, "minimum",
                   {"a local minimum (one the fits of bard are known to meet)", "0.00821487"}},
                  // And those with the pole between 5 and 6, 2 and 3, 4 and 5,
                  // 3 and 4: f = 1.77493, 1.88627, 2.28991, 2.36292.
                  {"LocalMinimumWithAPoleBetweenFiveAndSix",
                   {"--param", "x1=4.8546", "--param", "x2=4.2503", "--param", "x3=0.70896"}, "minimum",
                   {"a local minimum (one the fits of bard are known to meet)", "0.00821487"}},
                  {"LocalMinimumWithAPoleBetweenTwoAndThree",
                   {"--param", "x1=0.11202", "--param", "x2=0.61373", "--param", "x3=15.715"}, "minimum",
                   {"a local minimum (one the fits of bard are known to meet)", "0.00821487"}},
                  {"LocalMinimumWithAPoleBetweenFourAndFive",
                   {"--param", "x1=0.22991", "--param", "x2=26.292", "--param", "x3=69.019"}, "minimum",
                   {"a local minimum (one the fits of bard are known to meet)", "0.00821487"}},
                  {"LocalMinimumWithAPoleBetweenThreeAndFour",
                   {"--param", "x1=26.792", "--param", "x2=3.6096", "--param", "x3=0.91295"}, "minimum",
                   {"a local minimum (one the fits of bard are known to meet)", "0.00821487"}},
                  // x2 = x3 = 0 makes the denominator 0 at every point, for
                  // any x1: the fixed values are the cause, not the data.
                  {"DenominatorFixedAtZero", {"--fix", "x2=0", "--fix", "x3=0"}, "non_finite_start",
                   {"x2 = 0, x3 = 0", "held fixed", "change the fixed values"}}},
      // Linux reaches 12.1 and 11.6; the sum of squares 15.4 digits and s
      // 15.8, the correlations within 7.6e-13 of the exact ones, on both.
      .accuracy = AccuracyFloors{.onLinux = {11.5, 11}, .onWindows = {9, 9}, .correlationTolerance = 1e-11, .sumOfSquaresDigits = 14},
  };
}

}  // namespace testing_support
