// Plots through gnuplot. Everything that can be checked is checked before
// the work starts: the format, gnuplot on the PATH, a directory the tool
// can write in. gnuplot runs a fixed script, reads the numbers from a data
// file and takes the output file, the title and the summary line as script
// arguments, taken as strings, so no text from outside ever becomes gnuplot
// commands; no shell is involved.
// The plot is written to a temporary file beside the target and renamed
// into place; a failed or interrupted plot leaves nothing behind. A target
// that is a symbolic link is written through: the file it names is
// replaced, the link stays.
#pragma once

#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>

namespace modelhost {

enum class PlotFormat { svg, png, pdf };

// From the file name's ending (.svg, .png or .pdf, any case; ".svg" alone
// is a hidden file's name); UsageError otherwise.
PlotFormat plotFormat(const std::string& path);

// Whether this build draws plots at all (the Windows build does not).
bool plotsAvailable();

enum class PlotKind {
  // Two panels. Data set 0: the measured points t y (t y sigma with error
  // bars); data set 1: the fitted curve t f (t f lower upper with the
  // confidence band); data set 2: the residuals t r below.
  fit,
  heatMap,  // x y z, rows of the mesh ended by endRow()
  // Data set 0: x y z r, each measured point and its residual, side by
  // side; data set 1: the fitted surface x y f on a mesh (rows ended by
  // endRow()), drawn as contour lines over the data.
  surfaceFit,
};

// What a fit's plot shows beyond the points and the curve.
struct PlotStyle {
  bool errorBars = false;  // data set 0 has the sigma column
  bool band = false;       // data set 1 has the band's two edges
  bool weightedResiduals = false;  // the residuals are (y - f)/sigma
};

class PlotError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Plot {
 public:
  // Throws UsageError for a bad path (format, no such directory, a
  // directory it cannot write in, a directory as target, another user's
  // file in a sticky directory, no plots in this build) and PlotError when
  // gnuplot is not installed.
  Plot(const std::string& path, PlotKind kind, PlotStyle style = {});
  ~Plot();
  Plot(const Plot&) = delete;
  Plot& operator=(const Plot&) = delete;

  // The numbers, streamed to the data file. Throws PlotError when the file
  // cannot be written.
  void row(std::initializer_list<double> values);
  void endRow();      // heat map: the next row of the mesh
  void endDataSet();  // fit: the next data set

  // Runs gnuplot and moves the plot into place. The title, the summary
  // line below it (a fit's statistics and verdict) and the band's name in
  // the key are shown as they are (no markup). Throws PlotError with
  // gnuplot's own message when it fails.
  void draw(const std::string& title, const std::string& summary = "", const std::string& bandName = "");

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace modelhost
