#include "modelhost/FitPlots.h"

#include <algorithm>
#include <limits>
#include <sstream>
#include <vector>

#include "fit/SurfaceFit.h"
#include "host/CurveCall.h"
#include "modelhost/ConfidenceBand.h"
#include "modelhost/CsvOutput.h"

namespace modelhost {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::string sixDigits(double value) {
  std::ostringstream text;
  text.precision(6);
  text << value;
  return text.str();
}

// The curve's values at the abscissae t, for any parameters.
PointValues curveValues(const host::ModelEntries& entries, const host::ModelSpec& model, std::vector<double> t) {
  auto call = std::make_shared<host::CurveCall>(entries, model, std::move(t));
  call->sizeInit();
  return [call](std::span<const double> parameters) {
    const std::span<const double> values = call->evaluate(parameters);
    return std::vector<double>(values.begin(), values.end());
  };
}

PointValues surfaceAt(const host::ModelEntries& entries, const host::ModelSpec& model, std::vector<double> x,
                      std::vector<double> y) {
  return [&entries, &model, x = std::move(x), y = std::move(y)](std::span<const double> parameters) {
    return fit::surfaceValues(entries, model, x, y, parameters);
  };
}

// The fitted values, and with the band its edges (NaN without).
BandedValues valuesAt(const PointValues& values, const fit::FitResult& fit, const FitStatistics& statistics,
                      bool band) {
  if (band) return confidenceBand(values, fit, statistics.inference);
  BandedValues plain;
  plain.fitted = values(fit.fitted);
  return plain;
}

// (y − f)/σ, the residual itself without sigma (each σ 1, as the fit takes it).
double weighted(double residual, const std::vector<double>& sigma, std::size_t i) {
  return sigma.empty() ? residual : residual / sigma[i];
}

void writeRows(std::ostream& out, std::string header, bool band, std::size_t points,
               const std::function<void(CsvWriter&, std::size_t)>& row) {
  if (band) header += ",lower,upper";
  CsvWriter csv(out, header);
  for (std::size_t i = 0; i < points; ++i) row(csv, i);
  csv.finish();
}

}  // namespace

std::string fitSummaryLine(const fit::FitResult& fit) {
  std::string line;
  if (fit.weighted) {
    line = "chi-square " + sixDigits(fit.chiSquare) + " on " + std::to_string(fit.degreesOfFreedom) + " d.f.";
    if (fit.degreesOfFreedom > 0) line += ", reduced " + sixDigits(fit.chiSquare / fit.degreesOfFreedom);
  } else if (fit.residualStandardDeviation) {
    line = "residual s.d. " + sixDigits(*fit.residualStandardDeviation) + " on " +
           std::to_string(fit.degreesOfFreedom) + " d.f.";
  } else {
    line = "sum of squares " + sixDigits(fit.sumOfSquares());
  }
  line += "; verdict: ";
  line += fit::verdictName(fit.verdict);
  if (!fit.converged) line += " - NOT A MINIMUM: the curve drawn is where the fit stopped";
  return line;
}

std::string bandName(double level) { return sixDigits(100 * level) + "% pointwise confidence band"; }

CurveFitPictures::CurveFitPictures(const host::ModelEntries& entries, const host::ModelSpec& model,
                                   const input::CurveData& data, const fit::FitResult& fit,
                                   const FitStatistics& statistics, bool band)
    : entries_(entries), model_(model), data_(data), fit_(fit), statistics_(statistics), band_(band) {}

// The measured points (with sigma for the error bars), the fitted curve
// sampled densely over their range (with the band's edges), the residuals.
void CurveFitPictures::draw(Plot& plot) const {
  for (std::size_t i = 0; i < data_.t.size(); ++i) {
    if (data_.sigma.empty()) {
      plot.row({data_.t[i], data_.y[i]});
    } else {
      plot.row({data_.t[i], data_.y[i], data_.sigma[i]});
    }
  }
  plot.endDataSet();
  const auto [low, high] = std::minmax_element(data_.t.begin(), data_.t.end());
  constexpr int kSamples = 400;
  std::vector<double> t;
  for (int k = 0; k <= kSamples; ++k) t.push_back(*low + (*high - *low) * k / kSamples);
  const BandedValues curve = valuesAt(curveValues(entries_, model_, t), fit_, statistics_, band_);
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (band_) {
      plot.row({t[i], curve.fitted[i], curve.lower[i], curve.upper[i]});
    } else {
      plot.row({t[i], curve.fitted[i]});
    }
  }
  plot.endDataSet();
  const std::vector<double> fitted = curveValues(entries_, model_, data_.t)(fit_.fitted);
  for (std::size_t i = 0; i < data_.t.size(); ++i) {
    plot.row({data_.t[i], weighted(data_.y[i] - fitted[i], data_.sigma, i)});
  }
  plot.draw(model_.prefix + " fitted to " + data_.source, fitSummaryLine(fit_), bandName(statistics_.inference.level));
}

void CurveFitPictures::writeResiduals(std::ostream& out) const {
  const BandedValues values = valuesAt(curveValues(entries_, model_, data_.t), fit_, statistics_, band_);
  writeRows(out, "t,y,sigma,fitted,residual,weighted_residual", band_, data_.t.size(),
            [&](CsvWriter& csv, std::size_t i) {
              const double residual = data_.y[i] - values.fitted[i];
              const double sigma = data_.sigma.empty() ? 1.0 : data_.sigma[i];
              if (band_) {
                csv.row({data_.t[i], data_.y[i], sigma, values.fitted[i], residual,
                         weighted(residual, data_.sigma, i), values.lower[i], values.upper[i]});
              } else {
                csv.row({data_.t[i], data_.y[i], sigma, values.fitted[i], residual, weighted(residual, data_.sigma, i)});
              }
            });
}

SurfaceFitPictures::SurfaceFitPictures(const host::ModelEntries& entries, const host::ModelSpec& model,
                                       const input::SurfaceData& data, const fit::FitResult& fit,
                                       const FitStatistics& statistics, bool band)
    : entries_(entries), model_(model), data_(data), fit_(fit), statistics_(statistics), band_(band) {}

// Each measured point with its residual, then the fitted surface on a mesh over the points' range, for its
// contour lines.
void SurfaceFitPictures::draw(Plot& plot) const {
  const std::vector<double> fitted = fit::surfaceValues(entries_, model_, data_.x, data_.y, fit_.fitted);
  for (std::size_t i = 0; i < data_.x.size(); ++i) {
    plot.row({data_.x[i], data_.y[i], data_.z[i], data_.z[i] - fitted[i]});
  }
  plot.endDataSet();
  constexpr int kMesh = 40;
  // A range of one value gets some width, for a mesh that has area.
  const auto range = [](const std::vector<double>& values) {
    auto [low, high] = std::minmax_element(values.begin(), values.end());
    return *low < *high ? std::pair{*low, *high} : std::pair{*low - 0.5, *high + 0.5};
  };
  const auto [x0, x1] = range(data_.x);
  const auto [y0, y1] = range(data_.y);
  std::vector<double> x, y;
  for (int j = 0; j <= kMesh; ++j) {
    for (int i = 0; i <= kMesh; ++i) {
      x.push_back(x0 + (x1 - x0) * i / kMesh);
      y.push_back(y0 + (y1 - y0) * j / kMesh);
    }
  }
  const std::vector<double> surface = fit::surfaceValues(entries_, model_, x, y, fit_.fitted);
  for (std::size_t k = 0; k < surface.size(); ++k) {
    plot.row({x[k], y[k], surface[k]});
    if (k % (kMesh + 1) == kMesh) plot.endRow();
  }
  plot.draw(model_.prefix + " fitted to " + data_.source, fitSummaryLine(fit_), bandName(statistics_.inference.level));
}

void SurfaceFitPictures::writeResiduals(std::ostream& out) const {
  const BandedValues values = valuesAt(surfaceAt(entries_, model_, data_.x, data_.y), fit_, statistics_, band_);
  writeRows(out, "x,y,z,sigma,fitted,residual,weighted_residual", band_, data_.x.size(),
            [&](CsvWriter& csv, std::size_t i) {
              const double residual = data_.z[i] - values.fitted[i];
              const double sigma = data_.sigma.empty() ? 1.0 : data_.sigma[i];
              if (band_) {
                csv.row({data_.x[i], data_.y[i], data_.z[i], sigma, values.fitted[i], residual,
                         weighted(residual, data_.sigma, i), values.lower[i], values.upper[i]});
              } else {
                csv.row({data_.x[i], data_.y[i], data_.z[i], sigma, values.fitted[i], residual,
                         weighted(residual, data_.sigma, i)});
              }
            });
}

}  // namespace modelhost
