// The verdict on a finished fit, from what the fitter measured at its end.
// Kept apart from the engine so that the rules can be read, and tested, on
// their own: a success only at a stationary point with finite parameters
// and a reduced sum of squares, where every parameter matters; otherwise
// one line saying which parameters are at fault, or what ran out.
#pragma once

#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "fit/Fit.h"

namespace fit {

struct FitEvidence {
  std::vector<std::string> names;
  std::vector<double> start;
  std::vector<double> fitted;
  bool startFinite = true;
  // Where the model is infinite or NaN at the start: how many points, the
  // first (counting from 1), and whether they are so from other starts too.
  int nonFinitePoints = 0;
  int firstNonFinitePoint = 0;
  bool nonFiniteFromEveryStart = false;
  // Where that is so for every start of the free parameters but not with
  // the fixed ones moved too: the fixed values, "x2 = 0, x3 = 0".
  std::string nonFiniteFixedValues;
  // ||r|| at the start and the end (finite where the sums of squares
  // overflow), and those sums.
  double initialNorm = 0;
  double finalNorm = 0;
  double initialSumOfSquares = 0;
  double finalSumOfSquares = 0;
  // The sums above are in units of this sigma (the largest of weighted
  // data, else 1); messages show them in the data's units.
  double sigmaReference = 1;
  bool exactFit = false;  // residuals at the rounding level of the data
  // Residuals below kNegligibleResidual of the data: the model reproduces
  // them to more digits than any measurement has, so the end is a minimum
  // (an exact fit) however the search got there.
  bool negligibleResiduals = false;
  int evaluations = 0;
  int budget = 0;
  bool budgetSpent = false;
  int rejectedNonFinite = 0;  // trial points where the model was infinite or NaN
  // At the fitted parameters, from central differences:
  std::vector<bool> zeroColumn;  // the model does not change with this parameter at any point
  // Parameters at 0 that, moved, make frozen columns nonzero.
  std::vector<std::string> zeroBecause;
  // The largest |y| and |f| where the data are so far beyond the model's
  // values that its changes vanish in their rounding.
  std::optional<std::pair<double, double>> dataBeyondTheModel;
  double gradientCosine = 0;     // max over j of |J_j·r| / (|J_j| |r|); NaN when not finite
  // Parameters that grew by orders of magnitude, and whether farther out
  // the sum of squares is where it is or lower: the grown parameters ten
  // times farther out, or the floor of the valley followed outwards from
  // the end (its sum of squares then in valleySumOfSquares).
  std::vector<bool> grewLarge;
  bool fartherIsNoWorse = false;
  std::optional<double> valleySumOfSquares;
  bool flatValley = false;  // the Jacobian leaves a grown parameter undetermined
  // A lower sum of squares found near the end, not farther out.
  std::optional<double> lowerNearby;
};

// The largest gradient cosine still taken as a stationary point: the
// central-difference Jacobian's own error, with room.
inline constexpr double kStationaryCosine = 1e-6;

// Residuals this small against the data (||r|| ≤ this · ||y||, weighted)
// reproduce them to ten digits, beyond any measurement: an exact fit.
// Where the data do not determine every parameter the search can crawl
// on towards zero residuals for ever (flat data fitted by Osborne 2 end
// near 1e-12); the rounding level itself (64 eps) is out of its reach.
inline constexpr double kNegligibleResidual = 1e-10;

// Growth, relative to max(|start|, 1), beyond which a parameter is checked
// for running off.
inline constexpr double kRunawayGrowth = 1e3;

struct Verdict {
  FitVerdict kind;
  std::string message;
};

Verdict judgeFit(const FitEvidence& evidence);

}  // namespace fit
