// What the tests expect of each model, written in its folder
// (<Unit>Expectations.cpp, defining testing_support::expect<Unit>()): its
// value rows, the rows its contract and aliasing tests need, its published
// and exact results, how a fit from each of its starts ends, the scenario
// choices the shared fit tests make for it, and what the program prints for
// it. The shared tests iterate over these (tests/models/ lists them); the
// completeness test names every model of the catalog whose file lacks an
// aspect. Only plain types: the model folders write their expectations in
// them without including anything of the tests.
//
// Expected values come from outside the module: hand derivations, the
// published problems, extended-precision formulas written here, and the
// exact minimisers of scripts/exact-minima.py and the exact intervals of
// scripts/exact-intervals.py (whose lines the ExactMinimaTable and
// ExactIntervalsTable tests find in these files).
#pragma once

#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// A value at one point, derived by hand: the parameters (x1, x2, ... or
// c1 ... c6), the point ({t} for a curve, {x, y} for a surface) and the
// value, bitwise, or any NaN where NaN is expected.
struct ValueRow {
  const char* name;
  std::vector<double> parameters;
  std::vector<double> point;
  double expected;
};

// A formula summed in extended precision, and the sum of its terms'
// magnitudes, which bounds the rounding error of a double evaluation.
struct Extended {
  long double value;
  long double scale;
};

inline Extended extendedSum(std::initializer_list<long double> terms) {
  Extended e{0, 0};
  for (long double term : terms) {
    e.value += term;
    e.scale += std::fabs(term);
  }
  return e;
}

// A curve's published formula in extended precision, checked at every
// parameter set and abscissa to within `epsilons` units of the largest term.
struct ExtendedPrecisionRows {
  Extended (*formula)(const std::vector<double>& x, double t) = nullptr;
  std::vector<std::vector<double>> parameterSets;
  std::vector<double> abscissae;
  double epsilons = 0;
};

// The shared-block aliasing rows: a curve's parameters and five abscissae
// (point 1 exact with zero low 32 bits, so the count row stops the loop
// there), or a surface's coefficients on the skeleton's 3 × 2 grid.
struct AliasingSetup {
  std::vector<double> parameters;
  std::vector<double> abscissae;  // curves only
};

// How a fit ends from a start given by modelhost fit's arguments (after the
// model), on the model's data or the CSV given, and what its message must
// name.
struct FitEnd {
  const char* name;
  std::vector<std::string> arguments;
  std::string verdict;
  std::vector<std::string> mentions;
  std::string data{};  // a t,y file's content for --data; empty: the built-in data
};

// How a fit from a start ends.
struct StartEnd {
  std::string name;  // "x0", "10 x0", "NIST MGH17 start 1", ...
  std::vector<double> values;
  std::string verdict;  // minimum, frozen, runaway
  // The start is finite but the first trial steps from it overflow the
  // model: the fit must take them as rejected steps, not stop there.
  bool firstStepsOverflow = false;
};

// What the test collection publishes for a curve fitted to its data, as
// the literature gives it (not as the model's description says it).
struct PublishedResults {
  double initialSumOfSquares = 0;  // f at the standard start
  double minimumSumOfSquares = 0;  // f at the minimum found from it
  std::optional<double> certifiedMinimumSumOfSquares{};
  std::optional<double> limitAtInfinity{};
  // The standard start first, then the harder ones.
  std::vector<StartEnd> starts;
};

// The exact least-squares minimiser on the built-in data, from
// scripts/exact-minima.py.
struct ExactMinimum {
  long double sumOfSquares;
  std::vector<long double> parameters;
};

// The uncertainties at the exact minimiser, from scripts/exact-minima.py:
// s = sqrt(SSR/(m − p)), m − p, the standard errors and the correlations.
struct ExactUncertainty {
  long double residualStandardDeviation;
  int degreesOfFreedom;
  std::vector<long double> standardErrors;
  std::vector<std::vector<long double>> correlation;
};

// A weighted fit of the model's data with these sigmas, from
// scripts/exact-minima.py: the chi-square, the minimiser, and the standard
// errors scaled by chi²/(m − p) and with sigma taken as known.
struct WeightedFit {
  std::vector<double> sigma;
  long double chiSquare;
  std::vector<long double> parameters;
  std::vector<long double> standardErrors;
  std::vector<long double> absoluteStandardErrors;
};

// The profile-likelihood intervals of the fit of the built-in data at one
// confidence level, from scripts/exact-intervals.py: the level, the t
// quantile t_{m−p,(1+level)/2} and each parameter's interval (lower,
// upper), the two values where the sum of squares minimised over the
// other parameters is S0·(1 + t²/(m − p)).
// An end that does not exist (the profile stays below the level out to
// where the fit stops looking, or up to where the other parameters run
// off) is -kOpenEnd for a lower end and kOpenEnd for an upper one, as
// scripts/exact-intervals.py prints it; the fit reports it open.
inline constexpr long double kOpenEnd = std::numeric_limits<long double>::infinity();

struct ExactIntervals {
  long double level;
  long double quantile;
  std::vector<std::pair<long double, long double>> profile;
};

// A fit from a start with bounds (modelhost fit's arguments after the
// model) and the sum of squares it must reach, as the literature gives it.
struct BoundedStart {
  std::vector<std::string> arguments;
  double sumOfSquares;
};

// The choices the shared tests of fixed and bounded parameters make for a
// curve with an exact minimum, each in the model's own file with its
// reason: a bound or a start chosen for one model can send another into a
// real local minimum of its own. The tests fix one parameter at its exact
// optimum; bound it at `boundAt` times its optimum, on the side the
// minimiser then crosses, and start at `startAt` times it, inside the
// bound; and bound it at `looseBound`, on the far side, where the bound
// must not bind.
struct OptionScenarios {
  std::size_t parameter = 0;  // which, from 0 (x1)
  double boundAt = 0;
  double startAt = 0;
  double looseBound = 0;
  // The least LRE of the other parameters with it fixed at its optimum,
  // against the exact minimiser; of the bounded fit's other parameters
  // against those of the fit with it fixed at the bound; of every
  // parameter of the loosely bounded fit, against the exact minimiser.
  double fixedDigits = 0;
  double boundedDigits = 0;
  double looseDigits = 0;
};

// The bounds scenarios of the shared bounds tests (tests/fit/FitBoundsTest),
// each chosen for the model's own optimum and scale.
//
// A start on a bound and one just inside it: the parameter, its bounds
// (±infinity where there is none), the two starts, and whether the
// constrained minimum lies on the bound started on.
struct StartOnBound {
  std::string name;
  std::string parameter;
  double lower = 0, upper = 0;
  double onBound = 0, inside = 0;
  bool binds = false;
};

// A lower bound above the parameter's optimum, which must act as fixing
// it there: the least LRE of the others against the fixed fit, and the
// relative tolerance of the sum of squares.
struct BoundAsFixing {
  std::string parameter;
  double lower = 0;
  double digits = 0;
  double sumOfSquaresTolerance = 0;
};

// Bounds (modelhost fit's arguments) far from the parameters' scale,
// which must leave the fit as it is without them, call for call.
struct FarBounds {
  std::string name;
  std::vector<std::string> arguments;
};

// A start (every parameter) from which some parameters run off, held
// below by a far bound they must end on; the others against the fit with
// those fixed at the bound, to `digits`.
struct FarBoundReached {
  std::vector<double> start;
  std::vector<std::string> bounded;
  double lower = 0;
  double digits = 0;
};

// Bounds that leave a parameter no room: refused, naming the --fix to give.
struct BoundsWithoutRoom {
  std::string name;
  std::vector<std::string> arguments;
  std::string mentions;
};

struct BoundScenarios {
  std::vector<StartOnBound> startsOnBounds{};
  std::optional<BoundAsFixing> lowerBoundAsFixing{};
  std::vector<FarBounds> farBounds{};
  std::optional<FarBoundReached> farBoundReached{};
  std::vector<BoundsWithoutRoom> withoutRoom{};
  // Bounds that do not bind, with which the fit must reach the accuracy
  // floors it reaches without them.
  std::optional<std::vector<std::string>> boundsThatDoNotBind{};
};

// The scenarios of the shared report tests
// (tests/modelhost/FitIntervalsCommandTest), on the built-in data unless
// said.
//
// A bound the fit ends on (modelhost fit's arguments, without --profile):
// the parameter's intervals are one-sided, the bound, printed as
// `boundText`, their end on `side` (lower or upper).
struct OneSidedInterval {
  std::vector<std::string> arguments;
  std::string parameter;
  std::string side;
  double bound = 0;
  std::string boundText;
};

// A bound that does not bind, down (or up) to which the parameter's
// profile stays below the level: that end of its profile interval open.
struct OpenProfileEnd {
  std::vector<std::string> arguments;
  std::string parameter;
  std::string side;
};

// A parameter fixed at a value (`--fix parameter=value`), whose report's
// keys for it are null.
struct FixedParameter {
  std::string parameter;
  std::string value;
};

struct ReportScenarios {
  std::optional<OneSidedInterval> oneSided{};
  std::optional<OpenProfileEnd> openEnd{};
  std::optional<FixedParameter> fixed{};
  // Parameters whose values the model meets exactly, as doubles evaluate
  // it, given as data with the sigmas of weightedFit: a weighted exact fit.
  std::optional<std::vector<double>> weightedExactFit{};
};

// How closely the fit must reach the exact minimiser: the least LRE
// (−log10 of the relative error) of the parameters and of their standard
// errors, from the standard start and from the named harder starts. The
// Linux floors stand near what the Linux build reaches, so that a fit
// that loses digits shows; the Windows build's exp differs from glibc's in
// the last bits, which moves its minimiser, so its floors are lower.
struct DigitFloors {
  double parameters = 0;
  double standardErrors = 0;
};

struct AccuracyFloors {
  DigitFloors onLinux{};
  DigitFloors onWindows{};
  std::vector<std::pair<std::string, DigitFloors>> fromHardStarts{};  // both builds
  // A fit may end at an equivalent minimiser (Osborne 1's twin, with its
  // two exponentials swapped); this maps it onto the exact one's ordering.
  std::vector<double> (*canonical)(std::vector<double> fitted) = nullptr;
  // How far the fitted correlations may stand from the exact ones, and the
  // least LRE of s and of the sum of squares.
  double correlationTolerance = 0;
  double sumOfSquaresDigits = 0;
  // The Wald ends' digits (x̂ ± t·SE, from x0) on both builds, for a curve
  // whose fit reaches fewer than the interval test's own floor (9.5 on
  // Linux, 9 on Windows); 0 keeps that floor.
  double waldEndDigits = 0;
};

// A surface fitted to the points scripts/surface_data.py generates for it
// (in the build's generated/surface-data/<dataFile>) with modelhost fit's
// arguments, against the high-precision fit of scripts/exact-minima.py
// (exactMinimum, exactUncertainty; a fixed coefficient's error there 0);
// and which coefficients the full fit, without those arguments, leaves
// undetermined.
struct SurfaceFitCase {
  std::string dataFile;
  std::vector<std::string> arguments;
  DigitFloors onLinux, onWindows;
  std::vector<std::string> undeterminedInTheFullFit{};
};

// What `modelhost models --json` lists for the model: the published problem.
struct CatalogFacts {
  const char* alias;
  const char* kind;  // curve or surface
  std::vector<int> properties;
  std::vector<double> starts;
  std::size_t abscissae = 0;  // curves: how many, and the first and last
  double firstAbscissa = 0, lastAbscissa = 0;
  const char* dataFile = "";
};

// Surfaces: coefficients at which the surface has one value at every
// point, which a call over a whole grid must store at each of them.
struct ValueEverywhere {
  std::vector<double> coefficients;
  double value = 0;
};

// Rows of the program's CSV for the model's defaults (`modelhost eval
// MODEL`, `modelhost grid MODEL`): row 0 is the header; each checked row's
// text up to its last comma exactly, and its last value within tolerance
// (0: exactly; NaN: not checked).
struct DefaultOutputRow {
  std::size_t row;
  std::string leading;
  double last;
  double tolerance = 0;
};

struct DefaultOutput {
  std::size_t rows = 0;  // with the header
  std::vector<DefaultOutputRow> checked;
};

struct ModelExpectations {
  std::string unit;    // the model's build line's unit name
  std::string prefix;  // from the catalog, for the unit

  CatalogFacts catalog{};
  std::vector<ValueRow> values;
  // Curves: the evaluation entry's lookups in order, as the trace labels
  // them ("P13", "I1", ...).
  std::vector<std::string> lookups;
  // Surfaces: coefficients with no zero denominator on the contract tests'
  // grids.
  std::vector<double> contractCoefficients;
  std::optional<ValueEverywhere> valueEverywhere{};
  ExtendedPrecisionRows extendedPrecision{};
  AliasingSetup aliasing{};
  DefaultOutput defaultOutput{};
  // Curves with published data, and surfaces fitted to generated points.
  std::optional<PublishedResults> published{};
  std::optional<ExactMinimum> exactMinimum{};
  std::optional<ExactUncertainty> exactUncertainty{};
  // A certified set of the standard errors and s, where one exists
  // (NIST StRD), as certified.
  std::optional<ExactUncertainty> certifiedUncertainty{};
  std::optional<WeightedFit> weightedFit{};
  std::vector<ExactIntervals> exactIntervals{};
  std::vector<BoundedStart> boundedStarts{};
  std::optional<OptionScenarios> optionScenarios{};
  BoundScenarios boundScenarios{};
  ReportScenarios reportScenarios{};
  std::vector<FitEnd> fitEnds{};
  std::optional<AccuracyFloors> accuracy{};
  std::optional<SurfaceFitCase> surfaceFit{};
};

// Every model with an expectations file, in the build's order.
const std::vector<ModelExpectations>& modelExpectations();

// By prefix; nullptr when the model has none.
const ModelExpectations* expectationsFor(const std::string& prefix);

}  // namespace testing_support
