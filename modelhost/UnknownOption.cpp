#include "modelhost/UnknownOption.h"

#include <algorithm>
#include <cctype>

#include "input/DisplayText.h"

namespace modelhost {

namespace {

std::string lowered(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return result;
}

// Edits (a letter changed, left out, added, or two neighbours swapped)
// that turn a into b: the optimal string alignment distance.
std::size_t editDistance(const std::string& a, const std::string& b) {
  const std::size_t n = a.size(), m = b.size();
  std::vector<std::vector<std::size_t>> d(n + 1, std::vector<std::size_t>(m + 1));
  for (std::size_t i = 0; i <= n; ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= m; ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= n; ++i) {
    for (std::size_t j = 1; j <= m; ++j) {
      const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[n][m];
}

std::string_view withoutDashes(std::string_view name) {
  while (!name.empty() && name.front() == '-') name.remove_prefix(1);
  return name;
}

}  // namespace

bool looksLikeOption(std::string_view word) {
  if (word.size() < 2 || word.front() != '-') return false;
  return word[1] == '-' || std::isalpha(static_cast<unsigned char>(word[1]));
}

std::string closestOption(std::string_view word, const std::vector<std::string>& candidates) {
  const std::string name = lowered(word.substr(0, word.find('=')));
  if (withoutDashes(name).empty()) return {};
  // The same name in another case.
  for (const std::string& candidate : candidates) {
    if (lowered(candidate) == name) return candidate;
  }
  // A single-letter option: the long option of that letter's name, else
  // the one long option that starts with it (-V for --version).
  if (name.size() == 2 && name[1] != '-') {
    std::vector<std::string> starting;
    for (const std::string& candidate : candidates) {
      const std::string lower = lowered(candidate);
      if (lower == "--" + name.substr(1)) return candidate;
      if (lower.starts_with("--" + name.substr(1))) starting.push_back(candidate);
    }
    return starting.size() == 1 ? starting.front() : std::string();
  }
  // The start of exactly one name, dashes and all.
  std::vector<std::string> starting;
  for (const std::string& candidate : candidates) {
    if (name.size() > 2 && lowered(candidate).starts_with(name)) starting.push_back(candidate);
  }
  if (starting.size() == 1) return starting.front();
  // The fewest edits, within what keeps the name recognisable; the first
  // of equally close ones.
  std::string best;
  std::size_t bestDistance = 3;
  for (const std::string& candidate : candidates) {
    const std::size_t letters = withoutDashes(candidate).size();
    const std::size_t allowed = letters <= 2 ? 1 : 2;
    const std::size_t distance = editDistance(name, lowered(candidate));
    if (distance <= allowed && distance < bestDistance) {
      best = candidate;
      bestDistance = distance;
    }
  }
  return best;
}

std::vector<std::string> optionNames(const CLI::App& command) {
  std::vector<std::string> names;
  for (const CLI::Option* option : command.get_options()) {
    if (!option->nonpositional() || option->get_group().empty()) continue;
    for (const std::string& name : option->get_snames()) names.push_back("-" + name);
    for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
  }
  return names;
}

std::string unknownOptionText(std::string_view word, const CLI::App& command) {
  std::string text = "unknown option " + input::inputText(word.substr(0, word.find('=')));
  const std::string close = closestOption(word, optionNames(command));
  if (!close.empty()) text += " (did you mean " + input::inputText(close) + "?)";
  return text;
}

}  // namespace modelhost
