// The abscissae and grids the subcommands that call the module take:
// --t and --t-file as eval takes them, --nx, --ny, --x and --y as grid
// does. Each throws UsageError naming the option.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <utility>
#include <vector>

namespace modelhost {

// Grids of more points than this are refused.
inline constexpr std::int64_t kMaxGridPoints = std::int64_t{1} << 26;

// eval and grid call the module a block of at most this many points at a
// time, so that the memory a call lays out stays bounded however many
// points are asked for: what grows with them is the points themselves.
inline constexpr std::int32_t kBlockPoints = std::int32_t{1} << 16;

// --t: comma-separated abscissae, blanks around each ignored.
std::vector<double> listAbscissae(const std::string& list);

// --t-file: one abscissa per line, blanks around it ignored; blank lines,
// '#' comments and a header "t" skipped; "-" reads in.
std::vector<double> fileAbscissae(const std::string& path, std::istream& in);

// --nx, --ny: a whole number from 1 to kMaxGridPoints.
std::int32_t parseCount(const std::string& option, const std::string& text);

// --x, --y: START:END, two finite numbers.
std::pair<double, double> parseRange(const std::string& option, const std::string& text);

// Every coordinate i·step + start of an axis of n points a finite double,
// and the step a normal double (or 0, for a range that starts where it
// ends).
void checkAxis(const std::string& option, const std::string& text, std::int32_t n, double start, double end);

}  // namespace modelhost
