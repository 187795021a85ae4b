#include "modelhost/FitStatistics.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "modelhost/NumberFormat.h"
#include "modelhost/TextTable.h"

namespace modelhost {

namespace {

using Json = nlohmann::ordered_json;

// A figure for people, to `digits` significant digits.
std::string shortNumber(double value, int digits) {
  if (std::isnan(value)) return "nan";
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
  return buffer;
}

// "95%", "99.5%".
std::string percent(double level) { return shortNumber(100 * level, 10) + "%"; }

template <class T>
Json orNull(const std::optional<T>& value) {
  return value ? Json(*value) : Json(nullptr);
}

Json numberOrNull(double value) { return std::isfinite(value) ? Json(value) : Json(nullptr); }

const char* sideName(fit::Bound bound) { return bound == fit::Bound::lower ? "lower" : "upper"; }

std::string quantileName(const fit::Inference& inference) {
  const std::string p = shortNumber((1 + inference.level) / 2, 10);
  if (inference.reference.normal) return "z(" + p + ")";
  return "t(" + p + ", " + std::to_string(inference.reference.degreesOfFreedom) + ")";
}

std::string endCell(const fit::ProfileEnd& end) {
  switch (end.kind) {
    case fit::EndKind::found: return formatDouble(end.value);
    case fit::EndKind::bound: return formatDouble(end.value) + " (bound)";
    case fit::EndKind::open: return "open";
    case fit::EndKind::failed: return "failed";
  }
  return "";
}

Json endJson(const fit::ProfileEnd& end) { return numberOrNull(end.value); }
Json noteJson(const fit::ProfileEnd& end) { return end.note.empty() ? Json(nullptr) : Json(end.note); }

}  // namespace

FitStatistics fitStatistics(const fit::FitResult& fit, std::size_t points, std::span<const double> sigma, double level,
                            bool absoluteSigma) {
  FitStatistics statistics;
  statistics.points = points;
  statistics.absoluteSigma = absoluteSigma;
  statistics.inference = fit::inferenceOf(fit, level, absoluteSigma);
  statistics.criteria = fit::informationCriteria(fit, points, sigma);
  return statistics;
}

std::string statisticText(const FitStatistics& statistics, std::size_t j) {
  const auto& test = statistics.inference.tests[j];
  return test ? shortNumber(test->statistic, 6) : "-";
}

std::string tailText(const FitStatistics& statistics, std::size_t j) {
  const auto& test = statistics.inference.tests[j];
  return test ? shortNumber(test->tail, 4) : "-";
}

std::string conventionText(const fit::FitResult& fit, const FitStatistics& statistics) {
  if (statistics.absoluteSigma) {
    return "standard errors with sigma taken as known (--absolute-sigma): not scaled by chi-square/(m - p); "
           "intervals and tests from the normal distribution\n";
  }
  return std::string("standard errors scaled by s^2 = ") + (fit.weighted ? "chi-square" : "sum of squares") +
         "/(m - p), as R, lmfit and curve_fit do by default; intervals and tests from Student's t on " +
         std::to_string(fit.degreesOfFreedom) + " degrees of freedom\n";
}

std::string intervalsText(const fit::FitResult& fit, const FitStatistics& statistics) {
  const fit::Inference& inference = statistics.inference;
  std::ostringstream out;
  bool any = false;
  for (const auto& wald : inference.wald) any = any || wald.has_value();
  if (!any) {
    out << percent(inference.level) << " intervals: none (no parameter has a standard error)\n";
    return out.str();
  }
  out << percent(inference.level) << " intervals\n"
      << "  Wald:     estimate +/- q * SE, q = " << quantileName(inference) << " = " << formatDouble(inference.quantile)
      << "; on a bound, one-sided from it\n";
  const fit::Profile* profile = statistics.profile ? &*statistics.profile : nullptr;
  if (profile && !profile->unavailable.empty()) {
    out << "  profile:  none: " << profile->unavailable << '\n';
    profile = nullptr;
  } else if (profile) {
    out << "  profile:  where the chi-square minimised over the others reaches ";
    if (inference.reference.normal) {
      out << "S0 + chi2(" << shortNumber(inference.level, 10) << "; 1) = S0 + " << formatDouble(profile->quantile);
    } else {
      const int dof = inference.reference.degreesOfFreedom;
      out << "S0 * (1 + F(" << shortNumber(inference.level, 10) << "; 1, " << dof << ")/" << dof << "), F = "
          << formatDouble(profile->quantile);
    }
    out << ": " << formatDouble(profile->target) << "; " << profile->refits << " refits, " << profile->evaluations
        << " evaluations\n";
  } else {
    out << "  profile:  give --profile\n";
  }
  TextRow header{"parameter", "Wald lower", "Wald upper"};
  if (profile) header.insert(header.end(), {"profile lower", "profile upper", "refits"});
  std::vector<TextRow> rows{header};
  std::vector<std::string> notes;
  for (std::size_t j = 0; j < fit.names.size(); ++j) {
    if (fit.fixed[j]) continue;
    TextRow row{fit.names[j]};
    const auto& wald = inference.wald[j];
    if (!wald) {
      row.insert(row.end(), {"-", "-"});
      notes.push_back(fit.names[j] + " has no interval: no standard error");
    } else {
      row.push_back(formatDouble(wald->lower) + (wald->cut == fit::Bound::lower ? " (bound)" : ""));
      row.push_back(formatDouble(wald->upper) + (wald->cut == fit::Bound::upper ? " (bound)" : ""));
    }
    if (profile) {
      const auto& interval = profile->intervals[j];
      if (!interval) {
        row.insert(row.end(), {"-", "-", "0"});
      } else {
        row.insert(row.end(), {endCell(interval->lower), endCell(interval->upper), std::to_string(interval->refits)});
        for (const auto* end : {&interval->lower, &interval->upper}) {
          if (end->note.empty()) continue;
          const char* side = end == &interval->lower ? "lower" : "upper";
          if (end->kind == fit::EndKind::bound) {
            notes.push_back(end->note);  // it names the parameter itself
          } else {
            notes.push_back(fit.names[j] + " has no " + side + " end: " + end->note);
          }
        }
      }
    }
    rows.push_back(row);
  }
  out << textTable(rows);
  for (const std::string& note : notes) out << "note         " << note << '\n';
  return out.str();
}

std::string criteriaText(const FitStatistics& statistics) {
  if (!statistics.criteria) return "log-likelihood none (a chi-square of 0 or beyond the doubles)\n";
  const fit::InformationCriteria& c = *statistics.criteria;
  return "log-likelihood " + formatDouble(c.logLikelihood) + ", AIC " + formatDouble(c.aic) + ", BIC " +
         formatDouble(c.bic) + " (as R's logLik of an nls fit: -m/2 (log(2 pi) + log(S/m) + 1)" +
         " - sum(log sigma), k = p + 1)\n";
}

void addStatisticsJson(Json& report, const fit::FitResult& fit, const FitStatistics& statistics) {
  const fit::Inference& inference = statistics.inference;
  const std::size_t n = fit.names.size();
  report["standard_errors_scaled"] = !statistics.absoluteSigma;
  Json statisticsOf = Json::object(), tails = Json::object();
  for (std::size_t j = 0; j < n; ++j) {
    const auto& test = inference.tests[j];
    statisticsOf[fit.names[j]] = test ? numberOrNull(test->statistic) : Json(nullptr);
    tails[fit.names[j]] = test ? numberOrNull(test->tail) : Json(nullptr);
  }
  report["t_values"] = statisticsOf;
  report["p_values"] = tails;
  Json covariance = Json::array();
  for (const auto& row : inference.covariance) {
    Json values = Json::array();
    for (const std::optional<double>& value : row) values.push_back(orNull(value));
    covariance.push_back(values);
  }
  report["covariance"] = covariance;
  report["log_likelihood"] = statistics.criteria ? Json(statistics.criteria->logLikelihood) : Json(nullptr);
  report["aic"] = statistics.criteria ? Json(statistics.criteria->aic) : Json(nullptr);
  report["bic"] = statistics.criteria ? Json(statistics.criteria->bic) : Json(nullptr);

  Json intervals;
  intervals["level"] = inference.level;
  intervals["distribution"] = inference.reference.normal ? "normal" : "t";
  intervals["degrees_of_freedom"] = inference.reference.normal ? Json(nullptr) : Json(inference.reference.degreesOfFreedom);
  Json wald;
  wald["method"] = "wald";
  wald["quantile"] = numberOrNull(inference.quantile);
  Json waldParameters = Json::object();
  for (std::size_t j = 0; j < n; ++j) {
    const auto& interval = inference.wald[j];
    if (!interval) {
      waldParameters[fit.names[j]] = nullptr;
      continue;
    }
    waldParameters[fit.names[j]] = {
        {"lower", interval->lower},
        {"upper", interval->upper},
        {"one_sided", interval->cut == fit::Bound::none ? Json(nullptr) : Json(sideName(interval->cut))}};
  }
  wald["parameters"] = waldParameters;
  intervals["wald"] = wald;
  if (!statistics.profile) {
    intervals["profile"] = nullptr;
  } else {
    const fit::Profile& profile = *statistics.profile;
    Json json;
    json["method"] = "profile";
    json["quantile"] = numberOrNull(profile.quantile);
    json["target"] = profile.unavailable.empty() ? numberOrNull(profile.target) : Json(nullptr);
    json["unavailable"] = profile.unavailable.empty() ? Json(nullptr) : Json(profile.unavailable);
    json["refits"] = profile.refits;
    json["evaluations"] = profile.evaluations;
    Json parameters = Json::object();
    for (std::size_t j = 0; j < n; ++j) {
      const auto& interval = profile.intervals[j];
      if (!interval) {
        parameters[fit.names[j]] = nullptr;
        continue;
      }
      parameters[fit.names[j]] = {{"lower", endJson(interval->lower)},
                                  {"upper", endJson(interval->upper)},
                                  {"lower_end", fit::endKindName(interval->lower.kind)},
                                  {"upper_end", fit::endKindName(interval->upper.kind)},
                                  {"lower_note", noteJson(interval->lower)},
                                  {"upper_note", noteJson(interval->upper)},
                                  {"refits", interval->refits},
                                  {"evaluations", interval->evaluations}};
    }
    json["parameters"] = parameters;
    intervals["profile"] = json;
  }
  report["intervals"] = intervals;
}

}  // namespace modelhost
