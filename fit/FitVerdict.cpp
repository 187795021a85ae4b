#include "fit/FitVerdict.h"

#include <cmath>
#include <sstream>

namespace fit {

namespace {

std::string nameList(const std::vector<std::string>& names, const std::vector<bool>& chosen) {
  std::string list;
  for (std::size_t j = 0; j < names.size(); ++j) {
    if (!chosen[j]) continue;
    if (!list.empty()) list += ", ";
    list += names[j];
  }
  return list;
}

bool any(const std::vector<bool>& flags) {
  for (bool flag : flags) {
    if (flag) return true;
  }
  return false;
}

std::string number(double value) {
  std::ostringstream out;
  out.precision(6);
  out << value;
  return out.str();
}

// A sum of squares of the evidence, in the data's units.
std::string sumText(const FitEvidence& e, double sum) {
  const double norm = std::sqrt(sum) / e.sigmaReference;
  return number(norm * norm);
}

}  // namespace

Verdict judgeFit(const FitEvidence& e) {
  if (!e.startFinite) {
    const std::string where =
        " at " + std::to_string(e.nonFinitePoints) + (e.nonFinitePoints == 1 ? " data point" : " data points") +
        " (the first is point " + std::to_string(e.firstNonFinitePoint) + ")";
    if (e.nonFiniteFromEveryStart && !e.nonFiniteFixedValues.empty()) {
      return {FitVerdict::nonFiniteStart, "not fitted: the model is infinite or NaN" + where + " with " +
                                              e.nonFiniteFixedValues +
                                              " held fixed, from every start of the others tried, and finite there "
                                              "with other values of those; change the fixed values"};
    }
    if (e.nonFiniteFromEveryStart) {
      return {FitVerdict::nonFiniteStart, "not fitted: the model is infinite or NaN" + where +
                                              " from this start and from every other start tried: it is not "
                                              "defined there; remove those points or check the data"};
    }
    return {FitVerdict::nonFiniteStart,
            "not fitted: the model is infinite or NaN at the start" + where + "; choose another start"};
  }
  std::vector<bool> nonFinite(e.fitted.size());
  for (std::size_t j = 0; j < e.fitted.size(); ++j) nonFinite[j] = !std::isfinite(e.fitted[j]);
  // Residuals negligible against the data are an exact fit, whatever the
  // search spent or where its gradient points: no other end is better. Its
  // undetermined parameters are named with the uncertainties.
  if (e.negligibleResiduals && !any(nonFinite) && std::isfinite(e.finalSumOfSquares)) {
    return {FitVerdict::minimum, "converged: a minimum of the sum of squares, an exact fit (the residuals are "
                                 "below 1e-10 of the data)"};
  }
  // An exact fit does not depend on every parameter; elsewhere such
  // parameters are stuck.
  if (any(e.zeroColumn) && !e.exactFit) {
    bool moved = false;
    for (std::size_t j = 0; j < e.start.size(); ++j) {
      moved = moved || (e.zeroColumn[j] && e.fitted[j] != e.start[j]);
    }
    const std::string list = nameList(e.names, e.zeroColumn);
    if (e.dataBeyondTheModel) {
      return {FitVerdict::frozen,
              "not a minimum: " + list + " never moved: the data, up to " + number(e.dataBeyondTheModel->first) +
                  ", are so far beyond the model's values, up to " + number(e.dataBeyondTheModel->second) +
                  ", that its changes are lost in their rounding; scale the data or start nearer them"};
    }
    std::string because;
    for (const std::string& name : e.zeroBecause) because += (because.empty() ? "" : ", ") + name + " = 0";
    if (!because.empty()) {
      return {FitVerdict::frozen, "not a minimum: " + list + (moved ? " ended where" : " never moved:") +
                                      " the model does not change with them while " + because +
                                      " (their terms are multiplied by it); start those away from 0"};
    }
    return {FitVerdict::frozen,
            "not a minimum: " + list + (moved ? " ended where" : " never moved:") +
                " the model does not change with them at any data point (their terms are 0 there, or underflow "
                "to 0), so the sum of squares does not depend on them; start them where their terms are nonzero "
                "at some data points"};
  }
  if (any(nonFinite) || !std::isfinite(e.finalSumOfSquares)) {
    return {FitVerdict::runaway, "not a minimum: " + nameList(e.names, nonFinite) +
                                     " became infinite or NaN; choose another start"};
  }
  if (any(e.grewLarge) && e.fartherIsNoWorse) {
    std::string values;
    for (std::size_t j = 0; j < e.fitted.size(); ++j) {
      if (!e.grewLarge[j]) continue;
      values += (values.empty() ? "" : ", ") + e.names[j] + " = " + number(e.fitted[j]);
    }
    const std::string limit =
        e.valleySumOfSquares ? sumText(e, *e.valleySumOfSquares) + " or less, farther out along the valley the fit followed"
        : e.flatValley       ? sumText(e, e.finalSumOfSquares) + " or less, along a valley so flat that the data do not "
                                                             "determine them"
                             : sumText(e, e.finalSumOfSquares) + " (its limit there)";
    return {FitVerdict::runaway, "not a minimum: " + values +
                                     " run off towards infinity while the sum of squares approaches " + limit +
                                     "; start nearer the data's minimum"};
  }
  if (e.budgetSpent) {
    return {FitVerdict::budget, "not converged: the budget of " + std::to_string(e.budget) +
                                    " model evaluations is spent at a sum of squares of " +
                                    sumText(e, e.finalSumOfSquares) +
                                    "; give a larger --budget or a start nearer the minimum"};
  }
  const bool stationary = e.gradientCosine <= kStationaryCosine;  // false for NaN
  if (!(e.finalNorm < e.initialNorm) && !stationary) {
    std::string why = e.rejectedNonFinite > 0
                          ? " (" + std::to_string(e.rejectedNonFinite) +
                                " trial points made the model infinite or NaN)"
                          : "";
    return {FitVerdict::noReduction,
            "not fitted: no trial point lowered the sum of squares" + why + "; choose another start"};
  }
  if (e.lowerNearby) {
    return {FitVerdict::stalled, "not a minimum: the fit stopped short; a sum of squares of " +
                                     sumText(e, *e.lowerNearby) + " lies near its end; try another start"};
  }
  if (!stationary) {
    return {FitVerdict::stalled, "not a minimum: the fit stopped where the gradient is not zero "
                                 "(cosine " + number(e.gradientCosine) +
                                     "); the problem may be badly scaled, try another start"};
  }
  return {FitVerdict::minimum, "converged: a minimum of the sum of squares"};
}

// Declared in fit/Fit.h with FitVerdict, for the reports.
const char* verdictName(FitVerdict verdict) {
  switch (verdict) {
    case FitVerdict::minimum: return "minimum";
    case FitVerdict::nonFiniteStart: return "non_finite_start";
    case FitVerdict::frozen: return "frozen";
    case FitVerdict::runaway: return "runaway";
    case FitVerdict::budget: return "budget";
    case FitVerdict::noReduction: return "no_reduction";
    case FitVerdict::stalled: return "stalled";
  }
  return "unknown";
}

}  // namespace fit
