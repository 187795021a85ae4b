// Least-squares fit of a curve model to data with cminpack's lmdif. The
// module gives values only, so the Jacobian is by forward differences; each
// residual evaluation is one call of <Model>Simul_ through the loader and
// the substitute host.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "host/ModelCatalog.h"
#include "host/ModuleLoader.h"

namespace curvefit {

// The measured points: y[i] at t[i].
struct Measurements {
  std::span<const double> t;
  std::span<const double> y;
};

struct FitResult {
  std::vector<double> start;
  std::vector<double> fitted;
  double initialNorm = 0;  // ||r||_2 at the start
  double finalNorm = 0;    // ||r||_2 at the fitted parameters
  int evaluations = 0;     // calls of <Model>Simul_
  int status = 0;          // lmdif's info, or kNonFiniteResidual
  std::string message;
  bool converged = false;  // status 1..4 and everything finite
};

// lmdif stopped because a residual was infinite or NaN.
inline constexpr int kNonFiniteResidual = -1;

FitResult fitCurve(const host::ModelEntries& entries, const host::ModelSpec& model,
                   const Measurements& data, const std::vector<double>& start);

// The same fit over any model function: fills the values at the data's
// abscissae for the given parameters. fitCurve passes the module's entry.
using CurveFunction = std::function<std::span<const double>(std::span<const double> parameters)>;
FitResult fitCurveFunction(const CurveFunction& model, const Measurements& data,
                           const std::vector<double>& start);

// What lmdif's info code means.
std::string lmdifMessage(int status);

}  // namespace curvefit
