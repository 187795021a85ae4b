// The plot the README and the manual page show, docs/examples/
// fit-with-band.svg, is what this build's modelhost draws from the
// arguments beside it (fit-with-band.args, one a line, run in
// docs/examples so that the data's name in the title is the relative one).
// To refresh it after a change to the plots:
//
//   TESTMODELS_REFRESH_EXAMPLES=1 build/linux/testmodels_tests --gtest_filter='ExamplePlot.*'
//
// gnuplot's svg differs between its versions: the committed file names the
// version that drew it, and another version skips the comparison.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

#include "tests/support/InProcessModelhost.h"
#include "tests/support/ScratchFiles.h"

namespace {

#if !defined(_WIN32)

namespace fs = std::filesystem;

std::string fileText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// "GNUPLOT 5.4 patchlevel 4" from the svg's description.
std::string drawnBy(const std::string& svg) {
  std::smatch found;
  return std::regex_search(svg, found, std::regex("<desc>Produced by (GNUPLOT[^<]*?) *</desc>")) ? found[1].str() : "";
}

TEST(ExamplePlot, TheCommittedSvgIsWhatThisBuildDraws) {
  const fs::path examples = TESTMODELS_EXAMPLES;
  std::vector<std::string> arguments;
  {
    std::ifstream file(examples / "fit-with-band.args");
    for (std::string line; std::getline(file, line);) {
      if (!line.empty()) arguments.push_back(line);
    }
  }
  ASSERT_FALSE(arguments.empty()) << "no arguments in " << (examples / "fit-with-band.args");
  const fs::path directory = testing_support::freshDirectory("example-plot");
  const fs::path drawn = directory / "fit-with-band.svg";
  arguments.insert(arguments.end(), {"-q", "--plot", drawn.string()});

  const fs::path saved = fs::current_path();
  fs::current_path(examples);
  const testing_support::Outcome run = testing_support::runModelhost(arguments);
  fs::current_path(saved);
  if (run.err.find("gnuplot not found") != std::string::npos) GTEST_SKIP() << "gnuplot is not installed";
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string svg = fileText(drawn);
  ASSERT_NE(svg.find("</svg>"), std::string::npos);
  if (std::getenv("TESTMODELS_REFRESH_EXAMPLES")) {
    fs::copy_file(drawn, examples / "fit-with-band.svg", fs::copy_options::overwrite_existing);
  }
  const std::string committed = fileText(examples / "fit-with-band.svg");
  if (drawnBy(committed) != drawnBy(svg)) {
    GTEST_SKIP() << "the committed example was drawn by " << drawnBy(committed) << ", this gnuplot is "
                 << drawnBy(svg) << ": refresh it with TESTMODELS_REFRESH_EXAMPLES=1";
  }
  EXPECT_TRUE(svg == committed) << "docs/examples/fit-with-band.svg is not what this build draws; refresh it "
                                   "with TESTMODELS_REFRESH_EXAMPLES=1 (see this test's comment)";
  // Small enough to keep in the repository.
  EXPECT_LT(committed.size(), 100000u);
  fs::remove_all(directory);
}

#endif  // !_WIN32

}  // namespace
