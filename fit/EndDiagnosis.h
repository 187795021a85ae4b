// The diagnosis of a fit's end, for the verdict (fit/FitVerdict.h): how
// far from stationary the end is, which parameters cannot move and why,
// which ran off towards infinity (looked at farther out, and along the
// valley they followed), and where a start the model is not finite at
// fails. Each measurement may call the model a few more times.
#pragma once

#include <vector>

#include "fit/FitProblem.h"
#include "fit/FitVerdict.h"
#include "fit/Uncertainty.h"

namespace fit {

// Where a start is infinite or NaN: at which data points, and whether they
// stay so from other starts (twice, half and one more than this one), so
// that the message can tell a start to change from points the model is not
// defined at.
void describeNonFiniteStart(Problem& problem, const std::vector<FitParameter>& parameters, const Vector& r,
                            FitEvidence& evidence);

// What the verdict needs to know about the end point, from the Jacobian
// there. The Jacobian is taken over and factored in its own storage once
// its columns have been measured, so that the looks farther out, which
// take Jacobians of their own, do not find it held beside them; the
// factor is returned for the uncertainties. So are the end's residuals
// given up (end.r is left empty) before those looks.
JacobianFactor measureEnd(Problem& problem, const std::vector<FitParameter>& parameters, EndPoint& end,
                          Matrix&& jacobian, FitEvidence& evidence);

}  // namespace fit
