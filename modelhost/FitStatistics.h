// The statistics of a finished fit as the reports give them: the
// conventions of its standard errors, the Wald intervals and, with
// --profile, the profile-likelihood intervals at the confidence level, the
// t values and Pr(>|t|), the covariance matrix, and the log-likelihood with
// AIC and BIC (R's conventions for an nls fit).
#pragma once

#include <optional>
#include <span>
#include <string>

#include <nlohmann/json.hpp>

#include "fit/Fit.h"
#include "fit/Intervals.h"
#include "fit/Profile.h"
#include "input/DataLayout.h"

namespace modelhost {

// The default of --level.
inline constexpr double kDefaultLevel = 0.95;

// The version of the fit's JSON report (docs/fit-json.md): 2 since it has
// the intervals.
inline constexpr int kFitJsonSchemaVersion = 2;

struct FitStatistics {
  std::string source;  // the data's: a file name, "-", or the built-in data's name
  input::ColumnsRead columns;  // which of the file's columns were read, and how
  std::size_t points = 0;
  bool absoluteSigma = false;
  fit::Inference inference;
  std::optional<fit::Profile> profile;  // with --profile only
  std::optional<fit::InformationCriteria> criteria;
};

FitStatistics fitStatistics(const fit::FitResult& fit, std::size_t points, std::span<const double> sigma, double level,
                            bool absoluteSigma);

// The t value and Pr(>|t|) cells of parameter j's row ("-" where it has
// none).
std::string statisticText(const FitStatistics& statistics, std::size_t j);
std::string tailText(const FitStatistics& statistics, std::size_t j);

// The line saying how the standard errors are scaled.
std::string conventionText(const fit::FitResult& fit, const FitStatistics& statistics);

// The intervals' table with its heading and notes, and the line of the
// log-likelihood and the criteria.
std::string intervalsText(const fit::FitResult& fit, const FitStatistics& statistics);
std::string criteriaText(const FitStatistics& statistics);

// number_of_points, standard_errors_scaled, t_values, p_values, covariance,
// log_likelihood, aic, bic and intervals, added to report.
void addStatisticsJson(nlohmann::ordered_json& report, const fit::FitResult& fit, const FitStatistics& statistics);

}  // namespace modelhost
