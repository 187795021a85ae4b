// The random starts of modelhost scan, the same on every build and for any
// number of threads or shards: start k of seed S comes from its own
// std::mt19937_64 (whose output the C++ standard fixes), seeded with
// splitmix64(S + (k + 1) · 0x9E3779B97F4A7C15), and each parameter, in the
// model's order, takes the next 64-bit output r as u = (r >> 11) · 2^-53,
// uniform in [0, 1) (the standard library's distributions differ between
// libraries; this does not).
//   x0_j ≠ 0, no box:  x0_j · 10^(a + (b − a) u)           (--spread a,b)
//   x0_j = 0, no box:  (2u − 1) / 10                       (10^U of 0 is 0)
//   a box [l_j, u_j]:  l_j + (u_j − l_j) u                 (--lower, --upper)
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace modelhost {

std::uint64_t splitmix64(std::uint64_t value);
std::uint64_t startSeed(std::uint64_t seed, std::uint64_t start);

struct StartRule {
  std::vector<double> x0;
  double spreadLow = -1, spreadHigh = 1;
  // Per parameter: both ends of its box, or neither.
  std::vector<std::optional<double>> lower, upper;
};

std::vector<double> drawStart(const StartRule& rule, std::uint64_t seed, std::uint64_t start);

}  // namespace modelhost
