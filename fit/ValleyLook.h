// Looks along a valley's floor, for the diagnosis of a fit's end
// (fit/EndDiagnosis.h). Each calls the model: a Jacobian and a short
// search.
#pragma once

#include <optional>
#include <vector>

#include "fit/FitProblem.h"
#include "fit/FitVerdict.h"

namespace fit {

// A drift along a curved valley out to infinity ends where a straight
// look farther out is much worse: the valley bends. Its floor is followed
// instead: a step along the Jacobian's flattest direction, outwards (the
// grown parameters at most doubled), and a short search from there back
// to the floor. A floor farther out and no higher is a drift.
struct ValleyStep {
  std::vector<double> floor;
  double chiSquare;
};

// The floor one step out from `from` along the valley of the parameters
// marked in `grown`; none where the Jacobian there cannot give a
// direction or the step leaves the bounds.
std::optional<ValleyStep> stepAlongValley(Problem& problem, const std::vector<FitParameter>& parameters,
                                          const std::vector<double>& from, const std::vector<bool>& grown);

// The largest |x_j| of the parameters marked in `grown`.
double largestGrown(const std::vector<double>& x, const std::vector<bool>& grown);

// For an end whose grown parameters' straight look farther out is worse:
// follows the valley a step and records in the evidence a floor farther
// out and no higher (a drift), or a lower one nearby (a search stopped
// short).
void probeValley(Problem& problem, const std::vector<FitParameter>& parameters, const EndPoint& end,
                 FitEvidence& evidence);

}  // namespace fit
