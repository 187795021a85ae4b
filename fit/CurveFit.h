// Least-squares fit of a curve model to data with Eigen's MINPACK-derived
// Levenberg-Marquardt. The module gives values only, so the Jacobian is by
// finite differences; each residual evaluation is one call of <Model>Simul_
// through the loader and the substitute host.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "host/ModelCatalog.h"
#include "host/ModuleLoader.h"

namespace fit {

// The measured points: y[i] at t[i].
struct Measurements {
  std::span<const double> t;
  std::span<const double> y;
};

// How a fit ended. Only `minimum` is a success.
enum class FitVerdict {
  minimum,         // a stationary point with finite parameters and a reduced sum of squares
  nonFiniteStart,  // the model is infinite or NaN at the start
  frozen,          // some parameters cannot move: their Jacobian columns are zero
  runaway,         // some parameters run off towards infinity, the sum of squares to a limit
  budget,          // the evaluation budget was spent first
  noReduction,     // no trial point lowered the sum of squares
  stalled,         // the engine stopped where the gradient is not zero
};

// "minimum", "frozen", ... as the JSON report names them.
const char* verdictName(FitVerdict verdict);

struct FitSettings {
  // Calls of the model, all phases together; 0 takes kEvaluationsPerParameter
  // per parameter.
  int budget = 0;
};

// The default budget per parameter: Osborne 1 from 100 x0 (NIST Start 1)
// takes about 5100 of its 10000.
inline constexpr int kEvaluationsPerParameter = 2000;

struct FitResult {
  std::vector<double> start;
  std::vector<double> fitted;
  double initialNorm = 0;  // ||r||_2 at the start
  double finalNorm = 0;    // ||r||_2 at the fitted parameters
  int evaluations = 0;     // calls of <Model>Simul_
  int budget = 0;          // the budget the fit had
  int status = 0;          // the engine's last stop code (MINPACK's info numbering)
  FitVerdict verdict = FitVerdict::stalled;
  std::string message;     // one line: what happened, and for a failure what to do
  bool converged = false;  // verdict == minimum
  double sumOfSquares() const { return finalNorm * finalNorm; }
};

// The model's parameter names, x1, x2, ..., for the fit's messages.
std::vector<std::string> parameterNames(const host::ModelSpec& model);

FitResult fitCurve(const host::ModelEntries& entries, const host::ModelSpec& model,
                   const Measurements& data, const std::vector<double>& start,
                   const FitSettings& settings = {});

// The same fit over any model function: fills the values at the data's
// abscissae for the given parameters. fitCurve passes the module's entry;
// the parameter names are for the messages (taken by value: fitCurve
// builds them per fit and hands them over rather than have them copied).
using CurveFunction = std::function<std::span<const double>(std::span<const double> parameters)>;
FitResult fitCurveFunction(const CurveFunction& model, const Measurements& data,
                           const std::vector<double>& start,
                           std::vector<std::string> parameterNames,
                           const FitSettings& settings = {});

}  // namespace fit
