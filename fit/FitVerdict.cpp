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

}  // namespace

Verdict judgeFit(const FitEvidence& e) {
  if (!std::isfinite(e.initialSumOfSquares)) {
    return {FitVerdict::nonFiniteStart,
            "not fitted: the model is infinite or NaN at the start; choose another start"};
  }
  if (any(e.zeroColumn)) {
    bool moved = false;
    for (std::size_t j = 0; j < e.start.size(); ++j) {
      moved = moved || (e.zeroColumn[j] && e.fitted[j] != e.start[j]);
    }
    const std::string list = nameList(e.names, e.zeroColumn);
    return {FitVerdict::frozen,
            "not a minimum: " + list + (moved ? " ended where" : " never moved:") +
                " their terms underflow to 0 at every data point, so the sum of squares does not "
                "depend on them; start them where their terms are nonzero at some data points"};
  }
  std::vector<bool> nonFinite(e.fitted.size());
  for (std::size_t j = 0; j < e.fitted.size(); ++j) nonFinite[j] = !std::isfinite(e.fitted[j]);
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
        e.valleySumOfSquares ? number(*e.valleySumOfSquares) + " or less, farther out along the valley the fit followed"
        : e.flatValley       ? number(e.finalSumOfSquares) + " or less, along a valley so flat that the data do not "
                                                             "determine them"
                             : number(e.finalSumOfSquares) + " (its limit there)";
    return {FitVerdict::runaway, "not a minimum: " + values +
                                     " run off towards infinity while the sum of squares approaches " + limit +
                                     "; start nearer the data's minimum"};
  }
  if (e.budgetSpent) {
    return {FitVerdict::budget, "not converged: the budget of " + std::to_string(e.budget) +
                                    " model evaluations is spent at a sum of squares of " +
                                    number(e.finalSumOfSquares) +
                                    "; give a larger --budget or a start nearer the minimum"};
  }
  const bool stationary = e.gradientCosine <= kStationaryCosine;  // false for NaN
  if (!(e.finalSumOfSquares < e.initialSumOfSquares) && !stationary) {
    std::string why = e.rejectedNonFinite > 0
                          ? " (" + std::to_string(e.rejectedNonFinite) +
                                " trial points made the model infinite or NaN)"
                          : "";
    return {FitVerdict::noReduction,
            "not fitted: no trial point lowered the sum of squares" + why + "; choose another start"};
  }
  if (e.lowerNearby) {
    return {FitVerdict::stalled, "not a minimum: the fit stopped short; a sum of squares of " +
                                     number(*e.lowerNearby) + " lies near its end; try another start"};
  }
  if (!stationary) {
    return {FitVerdict::stalled, "not a minimum: the fit stopped where the gradient is not zero "
                                 "(cosine " + number(e.gradientCosine) +
                                     "); the problem may be badly scaled, try another start"};
  }
  return {FitVerdict::minimum, "converged: a minimum of the sum of squares"};
}

}  // namespace fit
