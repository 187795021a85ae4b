// The search against bounds: Eigen's Levenberg-Marquardt (fit/FitEngine.h)
// with the parameters pressed against their bounds held there, for a
// problem whose transforms or walls keep bounds.
#pragma once

#include <vector>

#include "fit/FitProblem.h"

namespace fit {

// As runEngine, for a problem with bounds: a parameter
// that starts on its bound or whose step goes through it is held there
// while the sum of squares does not fall into the feasible side, and let
// go from just inside it when the others have stopped and it does. Where
// the search ends near a bound kept as a wall, that bound is kept by the
// transform from there on and the search goes on. u is left at the best
// point found, a held parameter's on its bound.
int searchWithBounds(Problem& problem, const std::vector<FitParameter>& parameters, Vector& u);

}  // namespace fit
