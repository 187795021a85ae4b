// The engine adapter: a fit's problem as Eigen's Levenberg-Marquardt sees
// it. The engine moves the free parameters' internal (unbounded) values;
// these functions turn them into the model's whole parameter vector, give
// the residuals from one call of the model, and run the engine against the
// problem's budget until it stops.
#pragma once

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

// As runEngine, for a problem with bounds: a parameter
// that starts on its bound or whose step goes through it is held there
// while the sum of squares does not fall into the feasible side, and let
// go from just inside it when the others have stopped and it does. Where
// the search ends near a bound kept as a wall, that bound is kept by the
// transform from there on and the search goes on. u is left at the best
// point found, a held parameter's on its bound.
int searchWithBounds(Problem& problem, const std::vector<FitParameter>& parameters, Vector& u);

// A search from x with a budget of its own; returns the point it ends at
// and its chi-square there.
std::pair<std::vector<double>, double> searchFrom(Problem& problem, std::vector<double> x, int budget);

}  // namespace fit
