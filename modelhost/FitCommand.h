// What `modelhost fit` does for one data set, shared with the commands that
// fit many (batch): its options, their declarations, and the fit and report
// of one set through a module loaded by the caller.
#pragma once

#include <functional>
#include <istream>
#include <ostream>
#include <string>

#include <CLI/CLI.hpp>

#include "host/ModelCatalog.h"
#include "host/ModuleLoader.h"
#include "input/DataLayout.h"
#include "input/TextInput.h"
#include "modelhost/ParameterOptions.h"
#include "modelhost/SharedOptions.h"

namespace modelhost {

struct FitOptions {
  std::string model;
  std::string module;
  std::string data;
  // When set, the set's lines as the caller read them (one group of batch
  // --group's table), and data only names them in messages and the report.
  std::function<int(const input::LineHandler&)> dataLines;
  input::DataChoices dataChoices;  // --columns, --no-header, --decimal-comma
  FitParameterOptions parameters;
  bool json = false;
  bool jsonLine = false;  // with json: the object on one line (batch's lines)
  bool absoluteSigma = false;
  PlotOption plot;
  bool band = false;
  std::string residuals;   // empty: none
  std::string reportFile;  // empty: none
  bool quiet = false;
  std::string budget;  // empty: the default
  std::string level;   // empty: kDefaultLevel
  bool profile = false;
};

// --columns, --no-header, --decimal-comma, --param, --fix, --lower, --upper,
// --absolute-sigma, --level and --profile.
void addFitSetOptions(CLI::App* command, FitOptions& options);
// --budget.
void addBudgetOption(CLI::App* command, FitOptions& options);

// Throws UsageError for options no data set can mend (a bad --fix, --level
// or --budget), before any set is read.
void checkFitOptions(const FitOptions& options, const host::ModelSpec& model);

// The model's entry points, asked for once the data have been read (so
// that a module that cannot be loaded is named after bad data, as fit
// always has).
using EntriesSource = std::function<const host::ModelEntries&()>;

// One data set (options.data, or the model's published data) fitted and
// reported on out as `modelhost fit` does: the exit status of fit. Bad
// data are thrown as input::InputError (UsageError among them).
int fitDataSet(const FitOptions& options, const host::ModelSpec& model, const EntriesSource& entries,
               std::istream& in, std::ostream& out);

}  // namespace modelhost
