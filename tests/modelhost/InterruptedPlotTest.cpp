// The modelhost program ended by SIGINT, SIGTERM, SIGHUP or SIGPIPE in the middle of
// a plot, while it computes and while gnuplot draws: it ends by the signal
// and leaves no temporary file beside the target, nor gnuplot running; what
// it printed before gnuplot started stands.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host/ModuleLoader.h"
#include "tests/support/InProcessModelhost.h"
#include "tests/support/ModelPicks.h"
#include "tests/support/ModuleUnderTest.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Interruption {
  const char* name;
  int signal;
  bool whileDrawing;  // else while the grid is computed
  bool fit = false;   // a fit's plot, else a grid's
};

void PrintTo(const Interruption& c, std::ostream* os) { *os << c.name; }

class InterruptedPlot : public testing::TestWithParam<Interruption> {};

std::vector<fs::path> entries(const fs::path& directory) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(directory)) found.push_back(entry.path());
  return found;
}

TEST_P(InterruptedPlot, LeavesNothingBehind) {
  const fs::path directory = testing_support::scratchFilePath(std::string("interrupted-") + GetParam().name);
  const fs::path target = directory / "plot";
  const fs::path tools = directory.string() + "-gnuplot";
  fs::create_directories(target);
  fs::create_directories(tools);
  // A stand-in gnuplot that starts the plot (ARG1 is its output) and then
  // takes its time; its process id shows whether it was ended too.
  const fs::path marker = tools / "pid";
  std::ofstream(tools / "gnuplot") << "#!/bin/sh\necho started > \"$3\"\necho $$ > '" << marker.string()
                                   << "'\nexec sleep 60\n";
  fs::permissions(tools / "gnuplot", fs::perms::owner_all);

  // 3000 x 3000 points take seconds; a 3 x 3 grid is at gnuplot at once.
  const std::string size = GetParam().whileDrawing ? "3" : "3000";
  const std::string program = host::programDirectory() + "modelhost";
  const std::string plot = (target / "grid.png").string();
  const std::string surface = testing_support::aSurface().alias;
  std::vector<std::string> arguments{program, "grid", surface, "--nx", size, "--ny", size, "--plot", plot};
  if (GetParam().fit) arguments = {program, "fit", testing_support::aCurveWithData().alias, "--plot", plot};
  const fs::path output = directory / "output";
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const std::string path = "PATH=" + tools.string() + ":/usr/bin:/bin";
  std::vector<char*> environment{const_cast<char*>(path.c_str()), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // As started from a terminal, whatever this test process ignores.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  sigaddset(&defaults, SIGHUP);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environment.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);

  // Wait until the work is under way: temporary files beside the target,
  // and gnuplot started or the data half written.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  bool underWay = false;
  while (!underWay && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (GetParam().whileDrawing) {
      underWay = fs::exists(marker) && fs::file_size(marker) > 0;
    } else {
      for (const fs::path& file : entries(target)) {
        std::error_code ignored;
        if (file.extension() == ".dat" && fs::file_size(file, ignored) > (1u << 20)) underWay = true;
      }
    }
  }
  EXPECT_TRUE(underWay);
  EXPECT_FALSE(entries(target).empty()) << "the temporary files were looked for while they existed";
  kill(pid, GetParam().signal);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam().signal) << status;
  EXPECT_EQ(entries(target), std::vector<fs::path>{});
  if (GetParam().whileDrawing) {
    std::ifstream file(marker);
    pid_t gnuplot = 0;
    file >> gnuplot;
    ASSERT_GT(gnuplot, 0);
    EXPECT_NE(kill(gnuplot, 0), 0) << "gnuplot still runs";
    // The report or the CSV was printed in full before the plot was begun.
    std::ifstream printed(output);
    const std::string text((std::istreambuf_iterator<char>(printed)), std::istreambuf_iterator<char>());
    if (GetParam().fit) {
      EXPECT_NE(text.find("\nverdict      minimum: "), std::string::npos) << text;
    } else {
      EXPECT_EQ(text, testing_support::runModelhost({"grid", surface, "--nx", "3", "--ny", "3"}).out);
    }
  }
  fs::remove_all(directory);
  fs::remove_all(tools);
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedPlot,
                         testing::Values(Interruption{"TermWhileComputing", SIGTERM, false},
                                         Interruption{"IntWhileComputing", SIGINT, false},
                                         Interruption{"TermWhileDrawing", SIGTERM, true},
                                         Interruption{"IntWhileDrawing", SIGINT, true},
                                         Interruption{"TermWhileDrawingAFit", SIGTERM, true, true},
                                         Interruption{"HangUpWhileComputing", SIGHUP, false},
                                         Interruption{"BrokenPipeWhileComputing", SIGPIPE, false}),
                         [](const testing::TestParamInfo<Interruption>& info) { return std::string(info.param.name); });

}  // namespace
