// Kowalik–Osborne (Moré, Garbow and Hillstrom's problem 15; NIST StRD
// MGH09): y = x1·(u² + u·x2) / (u² + u·x3 + x4), u = t, computed as
// (x1·(u·u + u·x2)) / ((u·u + u·x3) + x4).
#include <cmath>
#include <limits>

#include "description/ModelExpectations.h"

namespace testing_support {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::nan("");
// Half an ulp of 1 and a whole one: 1 + 2^-53 rounds to 1 (ties to even),
// 1 + 2^-52 is the next double.
constexpr double kHalfUlp = 0x1p-53;
constexpr double kUlp = 0x1p-52;

// The formula in long double; its scale is what a rounding of each
// operation can move the value by, in units of the rounding: the
// numerator's terms carried through the quotient, and the denominator's
// terms through its derivative. Near a zero of the denominator the scale
// grows with its inverse square, as the error of a double evaluation does.
Extended extended(const std::vector<double>& x, double t) {
  const long double u = t;
  const long double numerator = u * u + u * x[1];
  const long double denominator = u * u + u * x[2] + x[3];
  const long double value = x[0] * numerator / denominator;
  const long double numeratorTerms = u * u + std::fabs(u * x[1]);
  const long double denominatorTerms = u * u + std::fabs(u * x[2]) + std::fabs(static_cast<long double>(x[3]));
  const long double scale = std::fabs(x[0] * numeratorTerms / denominator) +
                            std::fabs(x[0] * numerator / (denominator * denominator)) * denominatorTerms;
  return {value, scale};
}

// The published abscissae, u = 0 and a few beyond them on either side.
std::vector<double> abscissae() {
  return {4, 2, 1, 0.5, 0.25, 0.167, 0.125, 0.1, 0.0833, 0.0714, 0.0625, 0.0, 0.01, 10.0, 1000.0, -0.5, -3.0};
}

}  // namespace

ModelExpectations expectKowalikOsborne() {
  return {
      .catalog = {.alias = "kowalik",
                  .kind = "curve",
                  .properties = {15, 18, 19, 20},
                  .starts = {0.25, 0.39, 0.415, 0.39},
                  .abscissae = 11,
                  .firstAbscissa = 4,
                  .lastAbscissa = 0.0625,
                  .dataFile = "kowalik.csv"},
      .values =
          {
              // u = 1, x2 = x3 = 0, x4 = 48: numerator 1, denominator 49;
              // (49·1)/49 is 1, while 49·(1/49) would be 1 − 2^-53.
              {"X1TimesNumeratorThenDivided", {49.0, 0.0, 0.0, 48.0}, {1.0}, 1.0},
              // u = 1: (1 + 2^-53) + 2^-52 = 1 + 2^-52, which x1 = 1 + 2^-52
              // over it makes 1. (1 + 2^-52) + 2^-53 and 1 + (2^-53 + 2^-52)
              // both round to 1 + 2^-51, and the value to 1 − 2^-52.
              {"DenominatorSumsLeftToRight", {1.0 + kUlp, 0.0, kHalfUlp, kUlp}, {1.0}, 1.0},
              // 0.5·(1 + 1) / ((1 + 3) + 4) = 1/8.
              {"SmallIntegersAtOne", {0.5, 1.0, 3.0, 4.0}, {1.0}, 0.125},
              // x2 = x3 and x4 = 0: numerator and denominator are the same
              // sum, 9 + 1.5, and the value is x1.
              {"EqualRatesGiveX1", {0.25, 0.5, 0.5, 0.0}, {3.0}, 0.25},
              // At u = 0 the numerator is 0 and the denominator x4.
              {"AtZeroTheValueIsZero", {0.25, 0.39, 0.415, 0.39}, {0.0}, 0.0},
              {"AtZeroWithX4ZeroIsNaN", {0.25, 0.39, 0.415, 0.0}, {0.0}, kNaN},
              // u = 1, x3 = 0, x4 = −1: the denominator (1 + 0) − 1 is 0 and
              // the numerator 1.
              {"PoleGivesInfinity", {1.0, 0.0, 0.0, -1.0}, {1.0}, kInf},
              {"PoleWithNegativeX1GivesMinusInfinity", {-1.0, 0.0, 0.0, -1.0}, {1.0}, -kInf},
              // u·u overflows: inf/inf, though the curve tends to x1.
              {"SquareOverflowsToNaN", {0.25, 0.39, 0.415, 0.39}, {1e200}, kNaN},
              {"NaNAbscissa", {0.25, 0.39, 0.415, 0.39}, {kNaN}, kNaN},
              // +inf: inf/inf; −inf: inf + (−inf) in the numerator.
              {"PlusInfinity", {0.25, 0.39, 0.415, 0.39}, {kInf}, kNaN},
              {"MinusInfinity", {0.25, 0.39, 0.415, 0.39}, {-kInf}, kNaN},
          },
      .lookups = {"P13", "P15", "P18", "P19", "P20", "I1", "O1"},
      // The standard start, the certified solution, 100 x0, and a set with
      // signs mixed whose denominator u² − 1.5u + 0.3 changes sign between
      // the published abscissae (near 0.238 and 1.262).
      .extendedPrecision = {.formula = extended,
                            .parameterSets = {{0.25, 0.39, 0.415, 0.39},
                                              {0.19280693458, 0.19128232873, 0.12305650693, 0.13606233068},
                                              {25.0, 39.0, 41.5, 39.0},
                                              {-2.0, 0.75, -1.5, 0.3}},
                            .abscissae = abscissae(),
                            .epsilons = 4},
      // Every parameter different; point 1 at u = 1 is 0.5·2/8 = 0.125,
      // exact with zero low 32 bits.
      .aliasing = {.parameters = {0.5, 1.0, 3.0, 4.0}, .abscissae = {2, 1, 4, 0.5, 0.25}},
      // At x0: y(4) = 0.25·(16 + 1.56)/((16 + 1.66) + 0.39) = 4.39/18.05,
      // y(1) = 0.25·1.39/1.805, y(0.0625) = 0.25·0.02828125/0.41984375; u
      // printed as published (0.167, not 0.16700000000000001).
      .defaultOutput = {.rows = 12,
                        .checked = {{1, "4", 4.39 / 18.05, 1e-15},
                                    {3, "1", 0.3475 / 1.805, 1e-15},
                                    {6, "0.167", kNaN},
                                    {11, "0.0625", 0.0070703125 / 0.41984375, 1e-15}}},
      // f(x0) is not published; 5.31317e-3 is the sum of squares at x0 in
      // 50-digit mpmath on the data as doubles, as scripts/exact-minima.py
      // reads them (5.3131722721085413e-3). The minimum is Moré, Garbow
      // and Hillstrom's, the certified one NIST MGH09's, and 1.02734e-3 the
      // limit they give as x1 → +∞, x2 → −14.07…, x3, x4 → −∞. NIST's
      // start 1 is 100 x0, its start 2 x0. The harder starts are 10 and
      // 100 times the doubles of x0, as the description forms them:
      // 10·0.39 is 3.9000000000000004, not the double nearest 3.9. From
      // 10 x0 the fit heads for that limit; from 100 x0 it reaches the
      // minimum.
      .published = PublishedResults{.initialSumOfSquares = 5.31317e-3,
                                    .minimumSumOfSquares = 3.07505e-4,
                                    .certifiedMinimumSumOfSquares = 3.0750560385e-4,
                                    .limitAtInfinity = 1.02734e-3,
                                    .starts = {{"x0", {0.25, 0.39, 0.415, 0.39}, "minimum"},
                                               {"10 x0", {10 * 0.25, 10 * 0.39, 10 * 0.415, 10 * 0.39}, "runaway"},
                                               {"100 x0", {25, 39, 41.5, 39}, "minimum"}}},
      // scripts/exact-minima.py: Kowosb
      .exactMinimum = ExactMinimum{3.075056038492377820164686e-4L, {1.928069345790378796002684e-1L, 1.912823287343667769903331e-1L, 1.230565069263207362970953e-1L, 1.360623306837947449969038e-1L}},
      // scripts/exact-minima.py: Kowosb
      .exactUncertainty = ExactUncertainty{6.627923655147405233128415e-3L, 7, {1.143531222655426131589668e-2L, 1.96332209110162473368245e-1L, 8.084203123175197984796931e-2L, 9.002554230823741446813767e-2L}, {{1.0L, -7.442639608115443e-1L, 8.861497956397736e-2L, -7.636417556995308e-1L}, {-7.442639608115443e-1L, 1.0L, 5.2490083245073e-1L, 9.889460352419297e-1L}, {8.861497956397736e-2L, 5.2490083245073e-1L, 1.0L, 4.403479277643034e-1L}, {-7.636417556995308e-1L, 9.889460352419297e-1L, 4.403479277643034e-1L, 1.0L}}},
      // NIST StRD MGH09's certified standard deviations of the estimates
      // and residual standard deviation (correlations are not certified).
      .certifiedUncertainty = ExactUncertainty{6.6279236551e-3L, 7, {1.1435312227e-2L, 1.9633220911e-1L, 8.0842031232e-2L, 9.0025542308e-2L}, {}},
      // With x3 and x4 kept from going negative, 10 x0 reaches the minimum
      // instead of running off.
      .boundedStarts = {{{"--param", "x1=2.5", "--param", "x2=3.9", "--param", "x3=4.15", "--param", "x4=3.9",
                          "--lower", "x3=0", "--lower", "x4=0"},
                         3.07505e-4}},
      // x4, the denominator's constant, fixed and bounded. Held below half
      // its optimum (0.136) and started at a quarter, the fit ends on the
      // bound; the others reach 11.1 digits with x4 fixed at its optimum
      // and 11.1 against the fit fixed at the bound; x4 ≥ 0 does not bind,
      // and the fit reaches 7.4 digits (8.5 with no bound), on both
      // builds. x1 will not do: held below half its optimum and started at
      // a quarter, the fit ends on the bound in another minimum of the
      // other three (x2, x3, x4 = −2.36, −2.07, −0.22, f = 0.0240) than
      // the fit with x1 fixed there (11.0, 3.08, 2.28, f = 8.64e-4).
      .optionScenarios = OptionScenarios{.parameter = 3,
                                         .boundAt = 0.5,
                                         .startAt = 0.25,
                                         .looseBound = 0,
                                         .fixedDigits = 10.5,
                                         .boundedDigits = 10.5,
                                         .looseDigits = 7},
      // From 10 x0 the fit heads for the limit at infinity: within the
      // default budget x1, x3 and x4 end beyond 1000 times their start
      // and the fit is called a run-off; with a budget of 100 they are
      // still near 0.65, −21 and −13, and the budget is what stopped it.
      .fitEnds = {{"TenX0FarOutWithinTheBudget",
                   {"--param", "x1=2.5", "--param", "x2=3.9", "--param", "x3=4.15", "--param", "x4=3.9"}, "runaway",
                   {"x1 = ", "x3 = ", "x4 = ", "run off towards infinity"}},
                  {"TenX0NotYetFarOut",
                   {"--param", "x1=2.5", "--param", "x2=3.9", "--param", "x3=4.15", "--param", "x4=3.9", "--budget",
                    "100"},
                   "budget",
                   {"budget of 100", "--budget"}}},
      // Linux reaches 8.5 digits in the parameters and 8.6 in the standard
      // errors from x0 (x2, whose standard error is as large as it, the
      // least), 7.5 and 7.7 from 100 x0; the sum of squares 14.7 digits
      // and s 15.0 or more, the correlations within 2.1e-9 (x0) and
      // 1.7e-8 (100 x0) of the exact ones: fewer digits than the other
      // curves reach, with x2's standard error as large as x2 itself.
      // Nothing here calls exp, and the Windows build ends where Linux's
      // does, bit for bit, so its floors are Linux's.
      .accuracy = AccuracyFloors{.onLinux = {8, 8},
                                 .onWindows = {8, 8},
                                 .fromHardStarts = {{"100 x0", {7, 7}}},
                                 .correlationTolerance = 5e-8,
                                 .sumOfSquaresDigits = 14},
  };
}

}  // namespace testing_support
