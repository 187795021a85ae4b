// modelhost grid: one surface sized and evaluated on an nx × ny mesh,
// printed as CSV x,y,z, one row per grid point.
#include <cstdint>
#include <memory>
#include <sstream>

#include "host/SurfaceCall.h"
#include "tools/NumberFormat.h"
#include "tools/NumberParsing.h"
#include "tools/ParameterOptions.h"
#include "tools/Plot.h"
#include "tools/SharedOptions.h"
#include "tools/Subcommands.h"
#include "tools/UsageError.h"

namespace modelhost {

namespace {

// Beyond this the tool would allocate gigabytes for one call.
constexpr std::int64_t kMaxGridPoints = std::int64_t{1} << 26;

// Numbers and ranges stay as text here, so a malformed value is rejected by parseCount or
// parseRange with a UsageError that names the option. The defaults are text too and go through the
// same parsing; the help strings in addGridCommand repeat them and must be changed together.
struct GridOptions {
  std::string model;
  std::string module;
  std::vector<std::string> parameters;
  std::string nx = "21";
  std::string ny = "21";
  std::string xRange = "-1:1";
  std::string yRange = "-1:1";
  std::string plot;
};

// The upper bound of 2^26 (67108864) is below the int32 maximum, so the narrowing cast at the end
// cannot lose anything.
std::int32_t parseCount(const std::string& option, const std::string& text) {
  const auto value = parseInteger(text, 1, kMaxGridPoints);
  if (!value) {
    throw UsageError(option + ": " + inputText(text) + " is not a whole number from 1 to " +
                     std::to_string(kMaxGridPoints));
  }
  return static_cast<std::int32_t>(*value);
}

// Exactly two finite fields are needed: "-1:1" gives {-1, 1}. Order is not checked, so "1:-1" is
// accepted and starts at 1.
std::pair<double, double> parseRange(const std::string& option, const std::string& text) {
  const auto fields = splitFields(text, ':');
  if (fields.size() == 2) {
    const auto start = parseFiniteDouble(fields[0]);
    const auto end = parseFiniteDouble(fields[1]);
    if (start && end) return {*start, *end};
  }
  throw UsageError(option + ": " + inputText(text) + " is not START:END with two finite numbers");
}

// Works from the cheapest check to the dearest step: model, parameters and mesh are validated
// before the module is loaded and evaluated.
int runGrid(const GridOptions& options, std::ostream& out) {
  const host::ModelSpec& model = requireModel(options.model, host::ModelKind::surface);
  const std::vector<double> coefficients = applyParameters(model, options.parameters);
  host::GridSpec grid{};
  grid.nx = parseCount("--nx", options.nx);
  grid.ny = parseCount("--ny", options.ny);
  std::tie(grid.xStart, grid.xEnd) = parseRange("--x", options.xRange);
  std::tie(grid.yStart, grid.yEnd) = parseRange("--y", options.yRange);
  // Widened before multiplying, because two counts that each pass parseCount can overflow 32 bits
  // together. 10000 x 10000 gives 100000000, which is over the limit although each side is fine
  // alone.
  const std::int64_t points = std::int64_t{grid.nx} * grid.ny;
  if (points > kMaxGridPoints) {
    throw UsageError("a " + std::to_string(grid.nx) + " x " + std::to_string(grid.ny) +
                     " grid has more than " + std::to_string(kMaxGridPoints) + " points");
  }

  // A bad plot path is reported before the module is loaded, not after a long evaluation.
  if (!options.plot.empty()) checkPlotPath(options.plot);

  const host::ModelModule module(modulePath(options.module));
  const host::ModelEntries entries = module.entries(model.prefix);
  const std::int32_t count = host::surfacePointCount(entries, grid.nx, grid.ny);
  const host::GridValues values = host::evaluateSurface(entries, model, coefficients, grid, count);

  // The rows are collected first and written only after the plot has succeeded, so a PlotError
  // leaves the output stream empty.
  std::ostringstream csv;
  csv << "x,y,z\n";
  for (std::size_t j = 0; j < values.z.size(); ++j) {
    csv << formatDouble(values.x[j]) << ',' << formatDouble(values.y[j]) << ','
        << formatDouble(values.z[j]) << '\n';
  }
  if (!options.plot.empty()) {
    plotHeatMap({model.prefix + " on a " + std::to_string(grid.nx) + " x " +
                     std::to_string(grid.ny) + " grid",
                 values.x, values.y, values.z},
                options.plot);
  }
  out << csv.str();
  return kExitOk;
}

}  // namespace

void addGridCommand(CLI::App& app, Action* chosen) {
  // Shared ownership is needed because CLI11 keeps references to these fields until parsing, after
  // this function has returned. The callback and the action hold the same object, so it lives
  // until the run ends.
  auto options = std::make_shared<GridOptions>();
  CLI::App* grid = app.add_subcommand("grid", "Evaluate a surface model on an nx x ny grid (CSV x,y,z)");
  addModelArgument(grid, options->model, host::ModelKind::surface);
  addModuleOption(grid, options->module);
  grid->add_option("--param", options->parameters, "NAME=VALUE, e.g. c3=0.5 (repeatable)");
  grid->add_option("--nx", options->nx, "Points along x (default 21)");
  grid->add_option("--ny", options->ny, "Points along y (default 21)");
  grid->add_option("--x", options->xRange, "x axis START:END (default -1:1)");
  grid->add_option("--y", options->yRange, "y axis START:END (default -1:1)");
  grid->add_option("--plot", options->plot, "Also draw a heat map to FILE.svg or FILE.png");
  grid->callback([options, chosen] { *chosen = [options](std::ostream& out) { return runGrid(*options, out); }; });
}

}  // namespace modelhost
