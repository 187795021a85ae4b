// Osborne 1 (Moré, Garbow and Hillstrom's problem 17; NIST StRD MGH17):
// y = (x1 + x2·e^(−x4·t)) + x3·e^(−x5·t).
#include <cmath>
#include <limits>
#include <utility>

#include "description/ModelExpectations.h"

namespace testing_support {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::nan("");
// Vanishes when added to 1 on its own; two of them summed first do not.
constexpr double kTiny = 1e-16;
static_assert(1.0 + kTiny == 1.0 && 1.0 + (kTiny + kTiny) != 1.0);

Extended extended(const std::vector<double>& x, double t) {
  const long double s = t;
  return extendedSum({x[0], x[1] * std::exp(-static_cast<long double>(x[3]) * s),
                      x[2] * std::exp(-static_cast<long double>(x[4]) * s)});
}

// The twin minimum has (x2, x4) and (x3, x5) swapped: the certified one
// has the slower exponential (x4 < x5) first.
std::vector<double> certifiedTwin(std::vector<double> x) {
  if (x[3] > x[4]) {
    std::swap(x[1], x[2]);
    std::swap(x[3], x[4]);
  }
  return x;
}

std::vector<double> everyTenth(int count) {
  std::vector<double> t;
  for (int k = 0; k < count; ++k) t.push_back(10.0 * k);
  return t;
}

}  // namespace

ModelExpectations expectOsborne1() {
  return {
      .catalog = {.alias = "osborne1",
                  .kind = "curve",
                  .properties = {15, 18, 19, 20, 21},
                  .starts = {0.5, 1.5, -1, 0.01, 0.02},
                  .abscissae = 33,
                  .firstAbscissa = 0,
                  .lastAbscissa = 320,
                  .dataFile = "osborne1.csv"},
      .values =
          {
              // With x2 = x3 = 1e-16 and both exponentials 1, (x1 + x2) + x3
              // is exactly 1, while x1 + (x2 + x3) is 1 + 2^-52.
              {"AtTimeZeroTermsAddLeftToRight", {1.0, kTiny, kTiny, 0.3, 0.7}, {0.0}, 1.0},
              {"ZeroRatesTermsAddLeftToRight", {1.0, kTiny, kTiny, 0.0, 0.0}, {123.0}, 1.0},
              {"StartPointAtTimeZero", {0.5, 1.5, -1.0, 0.01, 0.02}, {0.0}, 1.0},
              {"BothExponentialsUnderflow", {0.25, 3.0, -7.0, 1.0, 1.0}, {1e4}, 0.25},
              {"ZeroTimesOverflowIsNaN", {0.25, 0.0, 1.0, -1.0, 0.5}, {1000.0}, kNaN},
              {"OverflowGivesInfinity", {0.25, 2.0, 1.0, -1.0, 0.5}, {1000.0}, kInf},
              {"OpposedInfinitiesGiveNaN", {0.25, 1.0, -1.0, -1.0, -1.0}, {1000.0}, kNaN},
              {"NaNAbscissaPropagates", {0.25, 1.0, 1.0, 1.0, 1.0}, {kNaN}, kNaN},
              // With x2 = x3 = 0 the curve is x1 at every t: here the
              // smallest subnormal, 2^-1074, at the subnormal t = 1e-310.
              {"SubnormalLevelAtASubnormalTime", {0x1p-1074, 0.0, 0.0, 0.01, 0.02}, {1e-310}, 0x1p-1074},
          },
      .lookups = {"P13", "P15", "P18", "P19", "P20", "P21", "I1", "O1"},
      // The published start and solution, and a point far from both.
      .extendedPrecision = {.formula = extended,
                            .parameterSets = {{0.5, 1.5, -1.0, 0.01, 0.02},
                                              {0.3754100, 1.9358469, -1.4646871, 0.0128675, 0.0221227},
                                              {-2.0, 0.75, 3.25, -0.004, 0.3}},
                            .abscissae = everyTenth(33),
                            .epsilons = 4},
      .aliasing = {.parameters = {0.5, 1.5, -1.0, 0.01, 0.02}, .abscissae = {10, 0, 20, 30, 40}},
      // At t = 0: (0.5 + 1.5) − 1; at 320: 0.5 + 1.5 e^-3.2 − e^-6.4.
      .defaultOutput = {.rows = 34,
                        .checked = {{1, "0", 1.0},
                                    {33, "320", 0.5 + 1.5 * std::exp(-3.2) - std::exp(-6.4), 1e-15}}},
      .published = PublishedResults{.initialSumOfSquares = 0.879026,
                                    .minimumSumOfSquares = 5.46489e-5,
                                    .certifiedMinimumSumOfSquares = 5.4648946975e-5,
                                    // NIST's start 1 is 100 x0; its start 2 is x0.
                                    .starts = {{"x0", {0.5, 1.5, -1, 0.01, 0.02}, "minimum"},
                                               {"NIST MGH17 start 1", {50, 150, -100, 1, 2}, "minimum", true},
                                               {"10 x0", {5, 15, -10, 0.1, 0.2}, "minimum"},
                                               {"100 x0", {50, 150, -100, 1, 2}, "minimum"}}},
      // scripts/exact-minima.py: Osb1
      .exactMinimum = ExactMinimum{5.464894697482911815337353e-5L, {3.754100521069519520839544e-1L, 1.935846912712355846820325L, -1.464687136613411539812413L, 1.286753464005726592947867e-2L, 2.212269966167265952523246e-2L}},
      // scripts/exact-minima.py: Osb1
      .exactUncertainty = ExactUncertainty{1.397049786601714877090335e-3L, 28, {2.072315355147856441839537e-3L, 2.203166922242369909835829e-1L, 2.217570773874366089272797e-1L, 4.486135811421888244111763e-4L, 8.947199657451018941751005e-4L}, {{1.0L, 9.131691292034796e-1L, -9.152265048382148e-1L, 9.414097265815388e-1L, -8.824284055148242e-1L}, {9.131691292034796e-1L, 1.0L, -9.999737936440461e-1L, 9.963195766818249e-1L, -9.958668551435523e-1L}, {-9.152265048382148e-1L, -9.999737936440461e-1L, 1.0L, -9.967529900934656e-1L, 9.953207314953532e-1L}, {9.414097265815388e-1L, 9.963195766818249e-1L, -9.967529900934656e-1L, 1.0L, -9.850490346059824e-1L}, {-8.824284055148242e-1L, -9.958668551435523e-1L, 9.953207314953532e-1L, -9.850490346059824e-1L, 1.0L}}},
      // NIST StRD MGH17's certified standard deviations of the estimates
      // and residual standard deviation (correlations are not certified).
      .certifiedUncertainty = ExactUncertainty{1.3970497866e-3L, 28, {2.0723153551e-3L, 2.2031669222e-1L, 2.2175707739e-1L, 4.4861358114e-4L, 8.9471996575e-4L}, {}},
      // scripts/exact-intervals.py: Osb1, the profile intervals at 0.95 and 0.99
      .exactIntervals = {{0.95L, 2.048407141795245159893884L, {{3.710973455499750298305746e-1L, 3.796676377888456441375824e-1L}, {1.614469551576075690198302L, 2.788796440328278169472741L}, {-2.320559637947150830478476L, -1.140288844355465422366042L}, {1.207046547408707492420191e-2L, 1.405253041689237991295207e-2L}, {2.002053367581017983546922e-2L, 2.385929859396606722264912e-2L}}}, {0.99L, 2.763262455461444603107892L, {{3.695784766223633579171511e-1L, 3.811413213017404527143964e-1L}, {1.541952325374575397184773L, 3.702914467330769716518547L}, {-3.235675371949892939491512L, -1.066693695256960062305928L}, {1.183884284315088535956757e-2L, 1.470595419211883216680751e-2L}, {1.905207366834020424371566e-2L, 2.442429411392311290042186e-2L}}}},
      // x1, the curve's level as t grows, fixed and bounded. Held below
      // half its optimum (0.188) and started at a quarter, the fit keeps to
      // the basin of the certified minimum, the exponentials taking up the
      // shift, and ends on the bound: a bound or a start much farther off
      // lets x4 or x5 fall to zero and the fit run off along the valley of
      // the quadratic limit. The others reach 11.3 digits with x1 fixed at
      // its optimum; the bounded fit matches the fit fixed at the bound to
      // 8.9 digits on Linux and 8.5 on Windows (a shallow valley along
      // x2 ≈ −x3); x1 ≥ 0 does not bind, and the fit reaches 10.8 and 10.4.
      .optionScenarios = OptionScenarios{.parameter = 0,
                                         .boundAt = 0.5,
                                         .startAt = 0.25,
                                         .looseBound = 0,
                                         .fixedDigits = 10.5,
                                         .boundedDigits = 8,
                                         .looseDigits = 9.5},
      // Starts on a bound against starts just inside it, about the optimum's
      // x1 = 0.3754, x4 = 0.01287 and x5 = 0.02212: bounds at 0 and 1 and
      // at 0.3 below x1 that do not bind, 0.3 above it that binds; x4's
      // 0.013 and 0.012 just either side of it, binding, and x5's 0.02
      // below it (not binding) and 0.023 above it (binding), bounds on the
      // scale of the rates. The starts inside are 0.001 inside x1's bounds
      // at 0 and 1, 0.0001 inside the others.
      .boundScenarios = {.startsOnBounds = {{"TwoSidedUpperNotBinding", "x1", 0, 1, 1, 0.999, false},
                                            {"TwoSidedLowerNotBinding", "x1", 0, 1, 0, 0.001, false},
                                            {"NarrowLowerNotBinding", "x1", 0.3, 0.5, 0.3, 0.3001, false},
                                            {"OneSidedLowerNotBinding", "x1", 0.3, kInf, 0.3, 0.3001, false},
                                            {"OneSidedUpperBinding", "x1", -kInf, 0.3, 0.3, 0.2999, true},
                                            {"TwoSidedUpperBinding", "x1", 0.1, 0.3, 0.3, 0.2999, true},
                                            {"SmallOneSidedLowerBinding", "x4", 0.013, kInf, 0.013, 0.0131, true},
                                            {"SmallOneSidedUpperBinding", "x4", -kInf, 0.012, 0.012, 0.0119, true},
                                            {"SmallTwoSidedUpperBinding", "x4", 0, 0.012, 0.012, 0.0119, true},
                                            {"SmallOneSidedLowerNotBinding", "x5", 0.02, kInf, 0.02, 0.0201, false},
                                            {"SmallTwoSidedLowerBinding", "x5", 0.023, 0.1, 0.023, 0.0231, true},
                                            {"SmallTwoSidedUpperBinding5", "x5", 0, 0.02, 0.02, 0.0199, true}},
                         // Bounds 10⁶ and more beyond parameters of order 1
                         // and 10⁻², up to the largest double: the fit from
                         // x0 never comes near them.
                         .farBounds = {{"WideTwoSided", {"--lower", "x1=-1e12", "--upper", "x1=1e12"}},
                                       {"OverflowingSpan", {"--lower", "x1=-1e308", "--upper", "x1=1e308"}},
                                       {"LargestSpan", {"--lower", "x1=-1.7976931348623157e308", "--upper", "x1=1.7976931348623157e308"}},
                                       {"WideLower", {"--lower", "x1=-1e12"}},
                                       {"WideUpper", {"--upper", "x1=1e12"}},
                                       {"FarLower", {"--lower", "x1=-1e300"}},
                                       {"WideOnEvery", {"--lower", "x1=-1e12", "--upper", "x2=1e12", "--lower", "x3=-1e12",
                                                        "--upper", "x3=1e12", "--lower", "x4=-1e6", "--upper", "x5=1e6"}}},
                         // Bounds equal at x1's standard start 0.5, with it
                         // given as the start too, at x4 away from its
                         // start 0.01, and in the JSON's form.
                         .withoutRoom = {{"StartOnThem", {"--lower", "x1=0.5", "--upper", "x1=0.5", "--param", "x1=0.5"}, "--fix x1=0.5"},
                                         {"StandardStart", {"--lower", "x1=0.5", "--upper", "x1=0.5"}, "--fix x1=0.5"},
                                         {"StartElsewhere", {"--lower", "x4=0.25", "--upper", "x4=0.25"}, "--fix x4=0.25"},
                                         {"JsonToo", {"--lower", "x2=-3", "--upper", "x2=-3", "--json"}, "--fix x2=-3"}},
                         // The rates, 0.0129 and 0.0221 at the optimum,
                         // held between 0 and 10: bounds that do not bind,
                         // through the transform's two-sided form.
                         .boundsThatDoNotBind = std::vector<std::string>{"--lower", "x4=0", "--upper", "x4=10", "--lower", "x5=0", "--upper", "x5=10"}},
      // x1 fixed at 0.375, near its optimum 0.3754, so that the fit of the
      // others is a minimum and only the fixed parameter's keys are null.
      .reportScenarios = {.fixed = FixedParameter{"x1", "0.375"}},
      // From rates of zero (or near it) the fit drifts along a valley out to
      // infinity: as x4, x5 → 0 with x2, x3 → ±∞ the curve tends to a
      // quadratic, whose sum of squares, 0.0466948, is approached but never
      // reached; no minimum there.
      .fitEnds = {{"RatesFromZero", {"--param", "x4=0", "--param", "x5=0"}, "runaway",
                   {"x1 = ", "x3 = ", "run off towards infinity"}},
                  {"SecondRateFromZero", {"--param", "x5=0"}, "runaway", {"x1 = ", "run off towards infinity"}},
                  {"SmallRates", {"--param", "x4=0.001", "--param", "x5=0.002"}, "runaway",
                   {"x1 = ", "run off towards infinity"}},
                  // Starts of the random scan (x0 times 10^(−1…2)) that end
                  // in the same valley with x1 and one height near ∓4000 or
                  // ±2500, grown less than 1000 times their start, the data
                  // not determining them and the sum of squares still
                  // falling outwards (0.0586582 → 0.0586575, 0.0352037 →
                  // 0.0352036 a step out): a drift, not a minimum.
                  {"DriftNotYetFarOut",
                   {"--param", "x1=7.52666", "--param", "x2=20.37001", "--param", "x3=-4.41476", "--param",
                    "x4=0.00113", "--param", "x5=0.08919"},
                   "runaway",
                   {"x1 = ", "x2 = ", "run off towards infinity"}},
                  // A scan start that ends with the two rates merged (x4 =
                  // x5 = 0.0027, f = 0.0505720): x1 + (x2 + x3)·e^(−x4·t),
                  // three directions of five determined; a degenerate and
                  // local minimum, said so, on 33 − 3 degrees of freedom.
                  {"MergedRates",
                   {"--param", "x1=0.59292", "--param", "x2=0.27104", "--param", "x3=-0.16394", "--param",
                    "x4=0.00229", "--param", "x5=0.0057"},
                   "minimum",
                   {"a degenerate minimum, where the data determine only 3 of the 5", "do not determine x2, x3, x4, x5",
                    "a local minimum"}},
                  {"OtherDriftNotYetFarOut",
                   {"--param", "x1=32.4404", "--param", "x2=1.38955", "--param", "x3=-48.15264", "--param",
                    "x4=0.00406", "--param", "x5=0.01302"},
                   "runaway",
                   {"x1 = ", "x3 = ", "run off towards infinity"}},
                  // Every point at t = 0, where y = x1 + x2 + x3: fitted
                  // exactly, with only that sum determined; nothing
                  // underflows.
                  {"EveryPointAtTimeZero", {}, "minimum", {"do not determine x1, x2, x3, x4, x5"},
                   "t,y\n0,0.5\n0,0.5\n0,0.5\n0,0.5\n0,0.5\n0,0.5\n"},
                  // Flat data at 1e-23 from a zero start: x1 fits them
                  // exactly and x4, x5 have nothing to act on.
                  {"FlatTinyData", {"--param", "x1=0", "--param", "x2=0", "--param", "x3=0"}, "minimum",
                   {"do not determine x4, x5"},
                   "t,y\n1,1e-23\n2,1e-23\n3,1e-23\n4,1e-23\n5,1e-23\n6,1e-23\n"},
                  // Data near 1e200: the residuals are finite, only their
                  // squares overflow, and the model's changes are lost in
                  // the data's rounding.
                  {"DataFarBeyondTheModel", {}, "frozen", {"lost in their rounding", "3e+200"},
                   "t,y\n1,1e200\n2,2e200\n3,1e200\n4,3e200\n5,1e200\n6,1e200\n"}},
      // Linux reaches 10.5 and 9.9 from x0, the Windows build 10.4 and 10.0;
      // the sum of squares and s 13.4 and 13.5 digits or more from every
      // start, the correlations within 5.5e-12 (Linux) and 1.2e-11
      // (Windows) of the exact ones.
      .accuracy = AccuracyFloors{.onLinux = {10, 9.5},
                                 .onWindows = {8.5, 8.5},
                                 .fromHardStarts = {{"10 x0", {9.5, 9.5}}, {"NIST MGH17 start 1", {9.5, 9.5}}},
                                 .canonical = certifiedTwin, .correlationTolerance = 1e-10, .sumOfSquaresDigits = 12.5},
  };
}

}  // namespace testing_support
