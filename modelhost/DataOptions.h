// How the subcommands that read a data file of points are told to read
// it: --columns, --no-header and --decimal-comma, declared beside --data.
#pragma once

#include <string>

#include <CLI/CLI.hpp>

#include "input/DataLayout.h"

namespace modelhost {

// The three options, their values into choices.
void addDataChoiceOptions(CLI::App* command, input::DataChoices& choices);

// What the report says of the columns read: nothing for a plain
// comma-separated file with the quantities' names in their order, else
// the columns, the separator and the decimal mark.
std::string columnsSummary(const input::ColumnsRead& read);

}  // namespace modelhost
