// modelhost --help: it offers only what this build can do.
#include <gtest/gtest.h>

#include <string>

#include "modelhost/Plot.h"
#include "tests/support/InProcessModelhost.h"
#include "tests/support/ModelPicks.h"

namespace {

using testing_support::Outcome;
using testing_support::runModelhost;

TEST(ModelhostHelp, OffersOnlyWhatThisBuildCanDo) {
  // Every subcommand the help lists does its work here: none answers that
  // it is not part of the build. And --plot is offered only where plots are
  // drawn.
  const Outcome help = runModelhost({"--help"});
  ASSERT_EQ(help.status, 0) << help.err;
  const auto listed = help.out.substr(help.out.find("Subcommands:"));
  int commands = 0;
  for (const char* name : {"eval", "grid", "fit", "minima"}) {
    if (listed.find(std::string("\n  ") + name + " ") == std::string::npos) continue;
    ++commands;
    const Outcome run = runModelhost({name, testing_support::aCurve().alias, "--t", "0"});
    EXPECT_EQ(run.err.find("not part of this build"), std::string::npos) << name << ": " << run.err;
  }
  EXPECT_GE(commands, 2) << help.out;
  for (const char* name : {"grid", "fit"}) {
    const Outcome sub = runModelhost({name, "--help"});
    if (sub.status != 0) continue;  // not in this build at all
    EXPECT_EQ(sub.out.find("--plot") != std::string::npos, modelhost::plotsAvailable()) << sub.out;
  }
}

TEST(ModelhostHelp, EndsWithOneBlankLine) {
  // As CLI11 ends it, whatever the build leaves out of it.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--help"}, {"eval", "--help"}, {"grid", "--help"}, {"fit", "--help"}}) {
    const Outcome help = runModelhost(arguments);
    if (help.status != 0) continue;  // not in this build
    ASSERT_GE(help.out.size(), 3u);
    EXPECT_EQ(help.out.substr(help.out.size() - 2), "\n\n") << arguments[0];
    EXPECT_NE(help.out[help.out.size() - 3], '\n') << arguments[0] << ":\n" << help.out;
  }
}

}  // namespace
