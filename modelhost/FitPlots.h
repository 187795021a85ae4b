// What a finished fit shows beside its report: the plot (the data, the
// fitted curve or surface, the residuals, with --band the confidence band)
// and the residuals' CSV file, one row per data point.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "fit/Fit.h"
#include "host/ModelCatalog.h"
#include "host/ModuleLoader.h"
#include "input/CurveData.h"
#include "input/SurfaceData.h"
#include "modelhost/FitStatistics.h"
#include "modelhost/Plot.h"

namespace modelhost {

// The plot's line under the title: the chi-square (weighted) or the
// residual standard deviation, and the verdict, which says so when the fit
// is not a minimum.
std::string fitSummaryLine(const fit::FitResult& fit);

// The band's name in the key: "95% pointwise confidence band".
std::string bandName(double level);

class CurveFitPictures {
 public:
  CurveFitPictures(const host::ModelEntries& entries, const host::ModelSpec& model, const input::CurveData& data,
                   const fit::FitResult& fit, const FitStatistics& statistics, bool band);
  void draw(Plot& plot) const;
  // t,y,sigma,fitted,residual,weighted_residual[,lower,upper].
  void writeResiduals(std::ostream& out) const;

 private:
  const host::ModelEntries& entries_;
  const host::ModelSpec& model_;
  const input::CurveData& data_;
  const fit::FitResult& fit_;
  const FitStatistics& statistics_;
  bool band_;
};

class SurfaceFitPictures {
 public:
  SurfaceFitPictures(const host::ModelEntries& entries, const host::ModelSpec& model,
                     const input::SurfaceData& data, const fit::FitResult& fit, const FitStatistics& statistics,
                     bool band);
  void draw(Plot& plot) const;
  // x,y,z,sigma,fitted,residual,weighted_residual[,lower,upper].
  void writeResiduals(std::ostream& out) const;

 private:
  const host::ModelEntries& entries_;
  const host::ModelSpec& model_;
  const input::SurfaceData& data_;
  const fit::FitResult& fit_;
  const FitStatistics& statistics_;
  bool band_;
};

}  // namespace modelhost
