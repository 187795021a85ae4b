#include "fit/CurveFit.h"

#include <cminpack.h>

#include <cmath>
#include <limits>

#include "host/CurveCall.h"

namespace curvefit {

namespace {

struct Problem {
  const CurveFunction* model;
  const Measurements* data;
  int evaluations = 0;
  bool nonFinite = false;
};

// r_i = y_i − model(t_i), from one call of the model's evaluation entry.
bool residuals(Problem& problem, const double* x, int n, double* r) {
  const auto y = (*problem.model)(std::span<const double>(x, static_cast<std::size_t>(n)));
  ++problem.evaluations;
  bool finite = true;
  for (std::size_t i = 0; i < problem.data->y.size(); ++i) {
    r[i] = problem.data->y[i] - y[i];
    finite = finite && std::isfinite(r[i]);
  }
  return finite;
}

int lmdifResiduals(void* user, int /*m*/, int n, const double* x, double* r, int /*iflag*/) {
  auto& problem = *static_cast<Problem*>(user);
  if (residuals(problem, x, n, r)) return 0;
  // lmdif has no use for an infinite or NaN residual; stop and say so.
  problem.nonFinite = true;
  return -1;
}

double norm(const std::vector<double>& r) {
  long double sum = 0;
  for (double v : r) sum += static_cast<long double>(v) * v;
  return static_cast<double>(std::sqrt(sum));
}

}  // namespace

std::string lmdifMessage(int status) {
  switch (status) {
    case kNonFiniteResidual: return "stopped: a residual was infinite or NaN (the model overflowed)";
    case 0: return "improper input parameters";
    case 1: return "converged: relative reduction of the sum of squares is at most ftol";
    case 2: return "converged: relative change of the parameters is at most xtol";
    case 3: return "converged: sum of squares and parameters both within tolerance";
    case 4: return "converged: residuals are orthogonal to the Jacobian columns within gtol";
    case 5: return "stalled: too many model evaluations";
    case 6: return "stalled: ftol too small, no further reduction of the sum of squares possible";
    case 7: return "stalled: xtol too small, no further improvement of the parameters possible";
    case 8: return "stalled: gtol too small, residuals orthogonal to the Jacobian to machine precision";
  }
  return "unknown lmdif status " + std::to_string(status);
}

FitResult fitCurve(const host::ModelEntries& entries, const host::ModelSpec& model,
                   const Measurements& data, const std::vector<double>& start) {
  host::CurveCall call(entries, model, data.t);
  call.sizeInit();
  const CurveFunction viaModule = [&call](std::span<const double> x) { return call.evaluate(x); };
  return fitCurveFunction(viaModule, data, start);
}

FitResult fitCurveFunction(const CurveFunction& model, const Measurements& data,
                           const std::vector<double>& start) {
  const int m = static_cast<int>(data.t.size());
  const int n = static_cast<int>(start.size());
  Problem problem{&model, &data};

  FitResult result;
  result.start = start;
  std::vector<double> r(static_cast<std::size_t>(m));
  const bool startFinite = residuals(problem, start.data(), n, r.data());
  result.initialNorm = norm(r);

  std::vector<double> x = start;
  if (!startFinite) {
    result.status = kNonFiniteResidual;
  } else {
    // lmdif1's tolerances, with lmdif for the evaluation count and limit.
    const double tolerance = std::sqrt(std::numeric_limits<double>::epsilon());
    std::vector<double> diag(n), qtf(n), wa1(n), wa2(n), wa3(n), wa4(m), fjac(m * n);
    std::vector<int> ipvt(n);
    int nfev = 0;
    const int info = lmdif(lmdifResiduals, &problem, m, n, x.data(), r.data(), tolerance, tolerance,
                           0.0, 200 * (n + 1), 0.0, diag.data(), 1, 100.0, 0, &nfev, fjac.data(), m,
                           ipvt.data(), qtf.data(), wa1.data(), wa2.data(), wa3.data(), wa4.data());
    result.status = problem.nonFinite ? kNonFiniteResidual : info;
  }

  // The reported norm is that of the parameters reported, evaluated anew.
  const bool finalFinite = residuals(problem, x.data(), n, r.data());
  result.fitted = x;
  result.finalNorm = norm(r);
  result.evaluations = problem.evaluations;
  bool parametersFinite = true;
  for (double v : x) parametersFinite = parametersFinite && std::isfinite(v);
  result.converged = result.status >= 1 && result.status <= 4 && finalFinite && parametersFinite &&
                     std::isfinite(result.finalNorm);
  result.message = lmdifMessage(result.status);
  if (result.status >= 1 && result.status <= 4 && !result.converged) {
    result.message = "diverged: the fitted parameters or residuals are not finite";
  }
  return result;
}

}  // namespace curvefit
