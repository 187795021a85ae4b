// modelhost grid: one surface sized and evaluated on an nx × ny mesh,
// printed as CSV x,y,z, one row per grid point.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>

#include "host/SurfaceCall.h"
#include "modelhost/CallOptions.h"
#include "modelhost/CheckedOutput.h"
#include "modelhost/CsvOutput.h"
#include "modelhost/ParameterOptions.h"
#include "modelhost/Plot.h"
#include "modelhost/SharedOptions.h"
#include "modelhost/Subcommands.h"
#include "modelhost/UsageError.h"

namespace modelhost {

namespace {

struct GridOptions {
  std::string model;
  std::string module;
  std::vector<std::string> parameters;
  std::string nx = "21";
  std::string ny = "21";
  std::string xRange = "-1:1";
  std::string yRange = "-1:1";
  PlotOption plot;
};

int runGrid(const GridOptions& options, std::ostream& out) {
  const host::ModelSpec& model = requireModel(options.model, host::ModelKind::surface);
  const std::vector<double> coefficients = applyParameters(model, options.parameters);
  host::GridSpec grid{};
  grid.nx = parseCount("--nx", options.nx);
  grid.ny = parseCount("--ny", options.ny);
  std::tie(grid.xStart, grid.xEnd) = parseRange("--x", options.xRange);
  std::tie(grid.yStart, grid.yEnd) = parseRange("--y", options.yRange);
  const std::int64_t points = std::int64_t{grid.nx} * grid.ny;
  if (points > kMaxGridPoints) {
    throw UsageError("a " + std::to_string(grid.nx) + " x " + std::to_string(grid.ny) +
                     " grid has more than " + std::to_string(kMaxGridPoints) + " points");
  }

  checkAxis("--x", options.xRange, grid.nx, grid.xStart, grid.xEnd);
  checkAxis("--y", options.yRange, grid.ny, grid.yStart, grid.yEnd);

  std::optional<Plot> plot;
  if (options.plot.requested()) {
    // pm3d needs cells, and a grid one point wide has none.
    if (grid.nx < 2 || grid.ny < 2) {
      throw UsageError("--plot: a heat map needs at least 2 points along x and along y");
    }
    plot.emplace(options.plot.path, PlotKind::heatMap);
  }

  const host::ModelModule module(modulePath(options.module));
  const host::ModelEntries entries = module.entries(model.prefix);
  CsvWriter csv(out, "x,y,z");
  // Blocks of kBlockPoints, whole rows where a row is shorter.
  const std::int32_t blockColumns = std::min(grid.nx, kBlockPoints);
  const std::int32_t blockRows = blockColumns < grid.nx ? 1 : std::max(1, kBlockPoints / grid.nx);
  for (std::int32_t row = 0; row < grid.ny; row += blockRows) {
    for (std::int32_t column = 0; column < grid.nx; column += blockColumns) {
      const host::GridBlock block{column, row, std::min(blockColumns, grid.nx - column),
                                  std::min(blockRows, grid.ny - row)};
      host::SurfaceCall call(entries, model, grid, block);
      call.sizeInit();
      const auto z = call.evaluate(coefficients);
      const auto mesh = call.mesh();
      for (std::size_t j = 0; j < z.size(); ++j) {
        csv.row({mesh.x[j], mesh.y[j], z[j]});
        if (!plot) continue;
        plot->row({mesh.x[j], mesh.y[j], z[j]});
        const bool rowEnds = block.column + block.nx == grid.nx &&
                             (j + 1) % static_cast<std::size_t>(block.nx) == 0;
        if (rowEnds) plot->endRow();
      }
    }
  }
  csv.finish();
  if (plot) {
    // The CSV first: a plot that fails or is interrupted does not take it
    // along, and an output that fails stops the run before the plot.
    flushChecked(out);
    plot->draw(model.prefix + " on a " + std::to_string(grid.nx) + " x " + std::to_string(grid.ny) + " grid");
  }
  return kExitOk;
}

}  // namespace

void addGridCommand(CLI::App& app, Action* chosen) {
  auto options = std::make_shared<GridOptions>();
  CLI::App* grid = app.add_subcommand("grid", "Evaluate a surface model on an nx x ny grid (CSV x,y,z)");
  addModelArgument(grid, options->model, host::ModelKind::surface);
  addModuleOption(grid, options->module);
  addValueOption(grid, "--param", options->parameters, "NAME=VALUE, e.g. c3=0.5 (repeatable)");
  addValueOption(grid, "--nx", options->nx, "Points along x (default 21)");
  addValueOption(grid, "--ny", options->ny, "Points along y (default 21)");
  addValueOption(grid, "--x", options->xRange, "x axis START:END (default -1:1)");
  addValueOption(grid, "--y", options->yRange, "y axis START:END (default -1:1)");
  addPlotOption(grid, options->plot, "Also draw a heat map to FILE.svg, FILE.png or FILE.pdf");
  grid->callback([options, chosen] {
    *chosen = [options](std::istream&, std::ostream& out) { return runGrid(*options, out); };
  });
}

}  // namespace modelhost
