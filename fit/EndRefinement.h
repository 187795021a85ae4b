// The refinement of the search's end: the Jacobian there, to fourth order
// by Richardson's extrapolation of central differences (one-sided on a
// bound, so no call is made outside it), and the Gauss-Newton steps from it
// that take the end to the rounding level of the data.
#pragma once

#include <vector>

#include "fit/FitProblem.h"

namespace fit {

// ∂r/∂x_j for every free parameter at the end point (columns in the
// order of problem.free).
Matrix endJacobian(Problem& problem, const std::vector<FitParameter>& parameters, const EndPoint& end);

// For each column of endJacobian, the norm of the error the rounding of the
// model's values leaves in it: what its differences cannot tell apart.
std::vector<double> endJacobianNoise(const Problem& problem, const std::vector<FitParameter>& parameters,
                                     const EndPoint& end);

// Gauss-Newton steps from the search's end over the free parameters off
// their bounds, each kept only if it lowers the chi-square and stays
// inside the bounds. Returns the Jacobian at the point kept.
Matrix polish(Problem& problem, const std::vector<FitParameter>& parameters, EndPoint& end, Matrix jacobian);

}  // namespace fit
