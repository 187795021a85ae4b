#include "modelhost/StartDraws.h"

#include <cmath>
#include <random>

namespace modelhost {

std::uint64_t splitmix64(std::uint64_t value) {
  value += 0x9E3779B97F4A7C15ULL;
  value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ULL;
  value = (value ^ (value >> 27)) * 0x94D049BB133111EBULL;
  return value ^ (value >> 31);
}

std::uint64_t startSeed(std::uint64_t seed, std::uint64_t start) {
  return splitmix64(seed + (start + 1) * 0x9E3779B97F4A7C15ULL);
}

std::vector<double> drawStart(const StartRule& rule, std::uint64_t seed, std::uint64_t start) {
  std::mt19937_64 engine(startSeed(seed, start));
  std::vector<double> values;
  for (std::size_t j = 0; j < rule.x0.size(); ++j) {
    const double u = static_cast<double>(engine() >> 11) * 0x1.0p-53;
    const bool boxed = j < rule.lower.size() && rule.lower[j] && rule.upper[j];
    if (boxed) {
      values.push_back(*rule.lower[j] + (*rule.upper[j] - *rule.lower[j]) * u);
    } else if (rule.x0[j] == 0) {
      values.push_back((2 * u - 1) / 10);
    } else {
      const double exponent = rule.spreadLow + (rule.spreadHigh - rule.spreadLow) * u;
      values.push_back(rule.x0[j] * std::pow(10.0, exponent));
    }
  }
  return values;
}

}  // namespace modelhost
