// What modelhost says of a word on the command line that no option of its
// place has: "unknown option '--tt' (did you mean '--t'?)", the hint only
// where one of the place's options is close to it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

namespace modelhost {

// Whether a word left over by the parser was meant as an option: a dash
// and a letter, or two dashes ("-" alone names standard input, "-1" is a
// number).
bool looksLikeOption(std::string_view word);

// The option of candidates closest to word, or an empty string when none
// is close: the word's name (before any '=') in another case; for a
// single-letter option "-c", the long option "--c", else the one long
// option starting with c; a prefix of exactly one of them; or at most two
// letters typed wrong, left out, added or swapped (one for a name of one
// or two letters).
std::string closestOption(std::string_view word, const std::vector<std::string>& candidates);

// Every name of the command's own options, in the order they were added
// ("-h", "--help", "--module", ...); options of hidden groups are left out.
std::vector<std::string> optionNames(const CLI::App& command);

// "unknown option 'WORD'", with " (did you mean '--x'?)" where one of the
// command's options is close.
std::string unknownOptionText(std::string_view word, const CLI::App& command);

}  // namespace modelhost
