// A finished fit as people and scripts read it: the text report, and the
// JSON fields of the fit and of its uncertainties.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "fit/Fit.h"
#include "host/ModelCatalog.h"
#include "modelhost/FitStatistics.h"

namespace modelhost {

struct FitDataSummary {
  std::string source;  // where the data came from
  std::size_t points = 0;
  bool weighted = false;
  std::string columns;  // which columns were read, when there is more to say than t,y (columnsSummary)
};

// The table of parameters (start, fitted, standard error, t value and
// Pr(>|t|)), the norms, the initial, final and reduced chi-square of a
// weighted fit, s on its degrees of freedom and how the standard errors
// are scaled, the correlations, the intervals, the log-likelihood with
// AIC and BIC, the evaluations, what stopped the engine, the gradient
// cosine, the verdict and a line for every parameter that is fixed, on a
// bound or not determined.
std::string fitText(const host::ModelSpec& model, const FitDataSummary& data, const fit::FitResult& fit,
                    const FitStatistics& statistics);

// standard_errors (keyed like the parameters; null where there is none),
// residual_standard_deviation, degrees_of_freedom and correlation (rows in
// parameter order), added to entry.
void addUncertaintyJson(nlohmann::ordered_json& entry, const fit::FitResult& fit);

// The whole JSON report of a fit (docs/fit-json.md).
std::string fitJson(const host::ModelSpec& model, const fit::FitResult& fit, const FitStatistics& statistics);
// The same object, for a caller that writes it otherwise (batch: on one line).
nlohmann::ordered_json fitJsonObject(const host::ModelSpec& model, const fit::FitResult& fit,
                                     const FitStatistics& statistics);

}  // namespace modelhost
