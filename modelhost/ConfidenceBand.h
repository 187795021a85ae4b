// The pointwise confidence band of a fitted model's values, by the delta
// method: the standard deviation of the model's value f at a point is
// sqrt(gᵀ C g), g the gradient of f in the free parameters at the fitted
// ones and C their covariance as the report gives it; the band is
// f ± q·sd with the report's two-sided quantile q (Student's t on the fit's
// degrees of freedom, or the normal with --absolute-sigma), as R's
// predictFit (investr), lmfit's eval_uncertainty and nlstools draw it.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "fit/Fit.h"
#include "fit/Intervals.h"

namespace modelhost {

// The model's values at a fixed set of points, for a whole parameter
// vector (the fixed parameters included, in the model's order).
using PointValues = std::function<std::vector<double>(std::span<const double> parameters)>;

struct BandedValues {
  std::vector<double> fitted;        // f at the fitted parameters
  std::vector<double> lower, upper;  // f ∓ q·sd; NaN where there is no covariance
};

// The gradient by central differences, a step of cbrt(ε)·|p_j| (cbrt(ε)
// for a parameter at 0): error O(h²) against the O(ε/h) of rounding. A
// free parameter without a covariance (one the data do not determine)
// leaves no band anywhere: NaN edges.
BandedValues confidenceBand(const PointValues& values, const fit::FitResult& fit, const fit::Inference& inference);

}  // namespace modelhost
