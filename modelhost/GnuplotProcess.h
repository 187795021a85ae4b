// gnuplot as a child process: found on the PATH before the work, run
// without a shell (its arguments passed as they are), its last words kept
// for the message when it fails.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace modelhost {

// gnuplot on the PATH. On Linux, PlotError naming the package to install
// when there is none; on Windows (gnuplot.exe) an empty path then.
std::filesystem::path findGnuplot();

// Runs program with the arguments (UTF-8) and waits for it; standard input
// and output are the null device. Throws PlotError with the last line it
// wrote on standard error when it fails.
void runGnuplot(const std::filesystem::path& program, const std::vector<std::string>& arguments);

}  // namespace modelhost
