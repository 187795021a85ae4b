// The engine adapter: a fit's problem as Eigen's Levenberg-Marquardt sees
// it. The engine moves the free parameters' internal (unbounded) values;
// these functions turn them into the model's whole parameter vector, give
// the residuals from one call of the model, and run the engine against the
// problem's budget until it stops. The search against bounds built on it
// is fit/BoundedSearch.h.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "fit/FitProblem.h"

namespace fit {

// r_i = (y_i − f_i)/σ_i at the whole parameter vector x, from one call of
// the model. Returns whether every residual is finite.
bool residualsAt(Problem& problem, std::span<const double> x, Eigen::Ref<Vector> r);

// The whole parameter vector for the engine's internal values.
std::vector<double>& wholeFromInternal(Problem& problem, const Vector& u);

// Runs the engine from u until it stops; u is left at the best point found.
// Returns the engine's last stop code (MINPACK's info numbering).
int runEngine(Problem& problem, Vector& u);

// The engine over the free parameters listed in `moving` (all without
// it), from u (their internal values), one step at a time, the others
// held where problem.whole has them. After each step `stop` may end the
// run. Returns the engine's last stop code.
int runSteps(Problem& problem, Vector& u, const std::vector<std::size_t>* moving,
             const std::function<bool(const Vector&)>& stop);

// A search from x with a budget of its own; returns the point it ends at
// and its chi-square there.
std::pair<std::vector<double>, double> searchFrom(Problem& problem, std::vector<double> x, int budget);

}  // namespace fit
