/*
 * Draws fits and heat maps by writing a gnuplot script with the data inline and running gnuplot on
 * it. checkPlotPath is meant to be called before the costly work; plotFit and plotHeatMap then
 * build the script and pass it to render. render owns the temporary files and decides whether the
 * target is replaced. On Windows the path checks still work, but drawing ends in a PlotError.
 */
#include "tools/Plot.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "tools/NumberFormat.h"
#include "tools/UsageError.h"

#if !defined(_WIN32)
#  include <fcntl.h>
#  include <spawn.h>
#  include <sys/wait.h>
// POSIX leaves this declaration to the program; it is passed on so that gnuplot inherits the
// environment, PATH included.
extern char** environ;
#endif

namespace modelhost {

namespace {

namespace fs = std::filesystem;

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for non-ASCII bytes.
std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Text that goes into the script as a gnuplot string: a double-quoted
// string in which only a backslash and a double quote need escaping;
// control characters are dropped.
std::string gnuplotString(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    // Dropping control characters also removes line breaks, which would otherwise end the script
    // command in the middle of the title.
    if (static_cast<unsigned char>(c) < 0x20) continue;
    if (c == '\\' || c == '"') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

// gnuplot skips NaN points; infinities would upset its autoscaling.
std::string plotNumber(double value) { return std::isfinite(value) ? formatDouble(value) : "NaN"; }

std::string terminal(PlotFormat format) {
  return format == PlotFormat::svg ? "set terminal svg size 900,600 dynamic background rgb 'white'\n"
                                   : "set terminal png size 900,600\n";
}

// Only builds a name: "out/a.svg" with ".gp" gives "out/.a.svg.<number>.gp". Staying in the
// target's directory lets render rename the result without crossing file systems.
fs::path uniqueSibling(const fs::path& target, const std::string& suffix) {
  std::random_device random;
  const fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string name = ".";
  name += target.filename().string();
  name += '.';
  name += std::to_string(random());
  name += suffix;
  return directory / name;
}

#if !defined(_WIN32)
// Runs gnuplot on the script with the output path as ARG1, without a shell.
void runGnuplot(const fs::path& script, const fs::path& output) {
  // Named strings keep the characters alive while argv points into them; string() returns a
  // temporary.
  const std::string scriptPath = script.string();
  const std::string outputPath = output.string();
  std::vector<char*> argv{const_cast<char*>("gnuplot"), const_cast<char*>("-c"),
                          const_cast<char*>(scriptPath.c_str()),
                          const_cast<char*>(outputPath.c_str()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // gnuplot's own chatter goes nowhere; failure is judged by its status.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  // posix_spawnp searches PATH and returns the error number itself, so errno is not consulted.
  // Some systems report a missing program only as exit status 127, which then ends as "gnuplot
  // failed" below.
  const int error = posix_spawnp(&pid, "gnuplot", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error == ENOENT) {
    throw PlotError("gnuplot not found; install it with: apt-get install gnuplot-nox");
  }
  if (error != 0) throw PlotError(std::string("cannot start gnuplot: ") + std::strerror(error));
  int status = 0;
  // A signal can interrupt the wait. Without the retry, status would still be 0 and read as
  // success while gnuplot is running.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // The exit code is meaningful only after a normal exit, so a gnuplot killed by a signal is
  // tested for first and counts as failed.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw PlotError("gnuplot failed");
}
#else
void runGnuplot(const fs::path&, const fs::path&) {
  throw PlotError("plots need gnuplot, which this Windows build does not run");
}
#endif

// Writes the script, runs gnuplot into a temporary file and moves it into
// place; on any failure nothing is left at or beside the target.
void render(const std::string& script, const std::string& path) {
  const fs::path target(path);
  const fs::path scriptFile = uniqueSibling(target, ".gp");
  const fs::path partial = uniqueSibling(target, ".part");
  // The error_code overloads keep a failed removal from replacing the exception being handled. A
  // file that is already gone, such as partial after the rename, is no error.
  auto cleanUp = [&] {
    std::error_code ignored;
    fs::remove(scriptFile, ignored);
    fs::remove(partial, ignored);
  };
  try {
    {
      // The enclosing block closes the script before gnuplot opens it.
      std::ofstream out(scriptFile, std::ios::binary);
      out << script;
      // Flushing here brings out write errors, such as a full disk, that buffering would hide
      // until the close.
      if (!out.flush()) throw PlotError("cannot write beside '" + path + "'");
    }
    runGnuplot(scriptFile, partial);
    std::error_code error;
    // A zero exit status alone is not taken as proof of a plot; an absent or empty file must not
    // replace the target.
    if (!fs::is_regular_file(partial, error) || fs::file_size(partial, error) == 0) {
      throw PlotError("gnuplot wrote no plot for '" + path + "'");
    }
    // An existing file at the target is replaced only at this point, so earlier failures leave it
    // as it was.
    fs::rename(partial, target, error);
    if (error) throw PlotError("cannot write '" + path + "': " + error.message());
  } catch (...) {
    cleanUp();
    throw;
  }
  cleanUp();
}

}  // namespace

// "a.SVG" is accepted, "a.svg.bak" is not. A bare ".svg" is rejected too, since std::filesystem
// treats it as a name without an extension.
PlotFormat plotFormat(const std::string& path) {
  const std::string extension = lower(fs::path(path).extension().string());
  if (extension == ".svg") return PlotFormat::svg;
  if (extension == ".png") return PlotFormat::png;
  throw UsageError("--plot '" + path + "': the file name must end in .svg or .png");
}

void checkPlotPath(const std::string& path) {
  // Called only for the UsageError it throws on a wrong extension.
  plotFormat(path);
  const fs::path target(path);
  const fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::error_code error;
  if (!fs::is_directory(directory, error)) {
    throw UsageError("--plot '" + path + "': no directory '" + directory.string() + "'");
  }
  if (fs::is_directory(target, error)) throw UsageError("--plot '" + path + "' is a directory");
}

// y must be at least as long as t, and curveY as curveT, since the loops index both by the first.
// ARG1 is the path runGnuplot passes after the script, so no file name has to be quoted inside the
// script.
void plotFit(const FitPlot& plot, const std::string& path) {
  std::ostringstream script;
  script << terminal(plotFormat(path)) << "set output ARG1\n"
         << "set title " << gnuplotString(plot.title) << " noenhanced\n"
         << "set xlabel 't'\nset ylabel 'y'\nset key top right\nset grid\n"
         << "$data << EOD\n";
  for (std::size_t i = 0; i < plot.t.size(); ++i) {
    script << plotNumber(plot.t[i]) << ' ' << plotNumber(plot.y[i]) << '\n';
  }
  script << "EOD\n$curve << EOD\n";
  for (std::size_t i = 0; i < plot.curveT.size(); ++i) {
    script << plotNumber(plot.curveT[i]) << ' ' << plotNumber(plot.curveY[i]) << '\n';
  }
  script << "EOD\n"
         << "plot $data using 1:2 with points pointtype 7 title 'data', \\\n"
         << "     $curve using 1:2 with lines linewidth 2 title 'fitted model'\n";
  render(script.str(), path);
}

void plotHeatMap(const HeatMapPlot& plot, const std::string& path) {
  std::ostringstream script;
  script << terminal(plotFormat(path)) << "set output ARG1\n"
         << "set title " << gnuplotString(plot.title) << " noenhanced\n"
         << "set xlabel 'x'\nset ylabel 'y'\nset cblabel 'z'\nset view map\n"
         << "set palette rgbformulae 33,13,10\n"
         << "$grid << EOD\n";
  // Rows of constant y separated by blank lines, as gnuplot wants a mesh.
  for (std::size_t j = 0; j < plot.z.size(); ++j) {
    // For a 3 x 2 mesh with y = -1,-1,-1,1,1,1 the blank line goes before index 3. The exact
    // comparison relies on each row repeating the identical y value.
    if (j > 0 && plot.y[j] != plot.y[j - 1]) script << '\n';
    script << plotNumber(plot.x[j]) << ' ' << plotNumber(plot.y[j]) << ' ' << plotNumber(plot.z[j])
           << '\n';
  }
  script << "EOD\nsplot $grid using 1:2:3 with pm3d notitle\n";
  render(script.str(), path);
}

}  // namespace modelhost
