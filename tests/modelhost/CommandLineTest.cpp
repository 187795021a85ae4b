// The command line around the subcommands: `modelhost help [SUBCOMMAND]`
// prints what --help prints; a word meant as an option that its place does
// not have is "unknown option", on one lower-case line with status 2, with
// "did you mean" where one of that place's options is close, before the
// subcommand as after it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/InProcessModelhost.h"
#include "tests/support/ModelPicks.h"

namespace {

using testing_support::Outcome;
using testing_support::runModelhost;

// The subcommands `modelhost --help` lists.
std::vector<std::string> listedSubcommands() {
  const Outcome help = runModelhost({"--help"});
  std::vector<std::string> names;
  const std::size_t at = help.out.find("\nSubcommands:\n");
  if (at == std::string::npos) return names;
  std::size_t line = at + 14;
  while (line < help.out.size() && help.out.compare(line, 2, "  ") == 0) {
    const std::size_t end = help.out.find(' ', line + 2);
    names.push_back(help.out.substr(line + 2, end - line - 2));
    line = help.out.find('\n', line) + 1;
  }
  return names;
}

TEST(CommandLine, HelpPrintsWhatDashDashHelpPrints) {
  const Outcome help = runModelhost({"help"});
  const Outcome dashed = runModelhost({"--help"});
  EXPECT_EQ(help.status, 0) << help.err;
  EXPECT_EQ(help.out, dashed.out);
  EXPECT_EQ(help.err, "");
  const std::vector<std::string> subcommands = listedSubcommands();
  EXPECT_GE(subcommands.size(), 6u) << dashed.out;
  EXPECT_NE(std::find(subcommands.begin(), subcommands.end(), "help"), subcommands.end()) << dashed.out;
  for (const std::string& name : subcommands) {
    const Outcome of = runModelhost({"help", name});
    const Outcome own = runModelhost({name, "--help"});
    EXPECT_EQ(of.status, 0) << name << ": " << of.err;
    EXPECT_EQ(of.out, own.out) << name;
    EXPECT_NE(of.out.find("Usage: modelhost " + name + " "), std::string::npos) << of.out;
  }
}

TEST(CommandLine, HelpOfAnUnknownSubcommandIsBadInput) {
  const Outcome run = runModelhost({"help", "evl"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err.rfind("modelhost: unknown subcommand 'evl' (subcommands: eval, grid, ", 0), 0u) << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
}

struct Mistyped {
  std::vector<std::string> arguments;
  std::string message;
};

TEST(CommandLine, AnUnknownOptionSaysWhichAndWhatIsClose) {
  for (const Mistyped& mistyped : std::vector<Mistyped>{
           {{"eval", "osb1", "--tt", "1"}, "unknown option '--tt' (did you mean '--t'?)"},
           {{"eval", "osb1", "--modul", "x"}, "unknown option '--modul' (did you mean '--module'?)"},
           {{"eval", "osb1", "--t-fil", "x"}, "unknown option '--t-fil' (did you mean '--t-file'?)"},
           {{"eval", "osb1", "--tfile=x"}, "unknown option '--tfile' (did you mean '--t-file'?)"},
           {{"fit", "{curve with data}", "--budgett", "3"}, "unknown option '--budgett' (did you mean '--budget'?)"},
           {{"fit", "{curve with data}", "--absolute"}, "unknown option '--absolute' (did you mean '--absolute-sigma'?)"},
           {{"grid", "{surface}", "--xn", "3"}, "unknown option '--xn' (did you mean '--nx'?)"},
           {{"models", "--JSON"}, "unknown option '--JSON' (did you mean '--json'?)"},
           {{"eval", "--tt", "1"}, "unknown option '--tt' (did you mean '--t'?)"},
           {{"eval", "osb1", "--bogus"}, "unknown option '--bogus'"},
           {{"eval", "osb1", "-x"}, "unknown option '-x'"},
           // Before the subcommand: modelhost's own options.
           {{"-V"}, "unknown option '-V' (did you mean '--version'?)"},
           {{"-V", "eval", "osb1"}, "unknown option '-V' (did you mean '--version'?)"},
           {{"--verison"}, "unknown option '--verison' (did you mean '--version'?)"},
           {{"--json", "models"}, "unknown option '--json'"},
           {{"-x", "foo"}, "unknown option '-x'"},
           // Not options: the words not expected, in the order given.
           {{"eval", "osb1", "a", "b"}, "the following arguments were not expected: a b"},
       }) {
    const std::vector<std::string> arguments = testing_support::withPicks(mistyped.arguments);
    const Outcome run = runModelhost(arguments);
    std::string shown;
    for (const std::string& argument : arguments) shown += " " + argument;
    EXPECT_EQ(run.status, 2) << shown;
    EXPECT_EQ(run.out, "") << shown;
    EXPECT_EQ(run.err, "modelhost: " + mistyped.message + "\n") << shown;
  }
}

}  // namespace
