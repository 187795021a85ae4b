// Plots through gnuplot. The script goes to gnuplot in a temporary file and
// the output path as a script argument, never through a shell; the plot is
// written to a temporary file beside the target and renamed into place, so
// a failed plot leaves nothing behind.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace modelhost {

enum class PlotFormat { svg, png };

// From the file name's extension (.svg or .png, any case); UsageError
// otherwise.
PlotFormat plotFormat(const std::string& path);

// Before any work: the format, and a directory to write the plot in;
// UsageError otherwise.
void checkPlotPath(const std::string& path);

struct FitPlot {
  std::string title;
  std::vector<double> t, y;              // the data
  std::vector<double> curveT, curveY;    // the fitted curve, densely sampled
};

struct HeatMapPlot {
  std::string title;
  std::vector<double> x, y, z;  // one entry per grid point, x varying fastest
};

// Both throw PlotError when gnuplot is missing or fails.
void plotFit(const FitPlot& plot, const std::string& path);
void plotHeatMap(const HeatMapPlot& plot, const std::string& path);

class PlotError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace modelhost
