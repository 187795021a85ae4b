#include "modelhost/Plot.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <vector>

#include "input/DisplayText.h"
#include "input/FilePath.h"
#include "modelhost/GnuplotProcess.h"
#include "modelhost/NumberFormat.h"
#include "modelhost/TemporaryFiles.h"
#include "modelhost/UsageError.h"

#if !defined(_WIN32)
#  include <sys/stat.h>
#  include <unistd.h>
#endif

namespace modelhost {

namespace {

namespace fs = std::filesystem;

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// gnuplot skips NaN points; infinities would upset its autoscaling.
std::string plotNumber(double value) { return std::isfinite(value) ? formatDouble(value) : "NaN"; }

// The terminal for a format: the cairo ones for png and pdf, which
// Debian's gnuplot-nox has; svg's own. A gnuplot without the terminal
// says so and what to install, before it draws anything.
std::string terminal(PlotKind kind, PlotFormat format) {
  const bool wide = kind == PlotKind::surfaceFit;
  const bool tall = kind == PlotKind::fit;  // two panels, one above the other
  const std::string pixels = wide ? "1200,550" : tall ? "900,760" : "900,600";
  std::string name, size;
  switch (format) {
    case PlotFormat::svg:
      return "set terminal svg size " + pixels + " dynamic background rgb 'white'\n";
    case PlotFormat::png:
      name = "pngcairo";
      size = pixels;
      break;
    case PlotFormat::pdf:
      name = "pdfcairo";
      size = wide ? "12in,5.5in" : tall ? "9in,7.6in" : "9in,6in";
      break;
  }
  return "if (strstrt(' '.GPVAL_TERMINALS.' ', ' " + name + " ') == 0) {\n"
         "  print 'this gnuplot has no " + name + " terminal, which ." + (format == PlotFormat::pdf ? "pdf" : "png") +
         " plots need: install a gnuplot built with cairo (Debian: gnuplot-nox)'\n"
         "  exit status 3\n"
         "}\n"
         "set terminal " + name + " size " + size + " background rgb 'white'\n";
}

// A fit's two panels: above, the data (with error bars), the band and the
// fitted curve; below, the residuals with their zero line. The margins are
// fixed so that both panels share the t axis; the key sits to the right,
// outside the axes, where it hides no point.
std::string fitScript(PlotStyle style) {
  std::string text =
      "set multiplot title ARG3.\"\\n\".ARG4 noenhanced\n"
      "set lmargin at screen 0.11\nset rmargin at screen 0.72\n"
      "set grid\nset key outside right top\n"
      "set tmargin at screen 0.88\nset bmargin at screen 0.40\n"
      "set xlabel 't'\nset ylabel 'y'\nset format x ''\nunset xlabel\n"
      "plot ";
  if (style.band) {
    text += "ARG2 index 1 using 1:3:4 with filledcurves fillcolor rgb '#b8cce4' fillstyle solid 0.6 noborder "
            "title ARG5, \\\n     ";
  }
  text += style.errorBars ? "ARG2 index 0 using 1:2:3 with yerrorbars pointtype 7 pointsize 0.6 title 'data', \\\n"
                          : "ARG2 index 0 using 1:2 with points pointtype 7 pointsize 0.6 title 'data', \\\n";
  text +=
      "     ARG2 index 1 using 1:2 with lines linewidth 2 linecolor rgb '#c0392b' title 'fitted model'\n"
      // The residuals over the same t range as the points above them.
      "set xrange [GPVAL_X_MIN:GPVAL_X_MAX]\nset offsets 0, 0, graph 0.05, graph 0.05\n"
      "set tmargin at screen 0.36\nset bmargin at screen 0.09\n"
      "set format x\nset xlabel 't'\n";
  text += style.weightedResiduals ? "set ylabel 'weighted residual (y - f)/sigma'\n" : "set ylabel 'residual y - f'\n";
  text +=
      "plot ARG2 index 2 using 1:2 with points pointtype 7 pointsize 0.6 title 'residuals', \\\n"
      "     0 with lines linecolor rgb 'black' dashtype 2 title 'zero'\n"
      "unset multiplot\n";
  return text;
}

// The whole script: fixed text, chosen by kind, format and style only.
// ARG1 is the output file, ARG2 the data file, ARG3 the title, ARG4 the
// summary line, ARG5 the band's name. Both files are absolute paths, so
// gnuplot never reads them as '<command' or '|command'; the texts are
// string values, never parsed as commands.
std::string script(PlotKind kind, PlotFormat format, PlotStyle style) {
  std::string text = terminal(kind, format);
  text += "set output ARG1\n";
  if (kind == PlotKind::surfaceFit) {
    // Scattered points, each a coloured dot: the data under the fitted
    // surface's contour lines, and beside them the residuals.
    text +=
        "set multiplot layout 1,2 title ARG3.\"\\n\".ARG4 noenhanced\n"
        "set xlabel 'x'\nset ylabel 'y'\nset view map\nset palette rgbformulae 33,13,10\n"
        "set key bottom center outside noenhanced\n"
        "set title 'data z, contours of the fitted surface'\n"
        "set contour base\nset cntrparam levels auto 10\nunset clabel\n"
        "splot ARG2 index 0 using 1:2:3 with points pointtype 5 pointsize 0.6 palette nocontours notitle, \\\n"
        "      ARG2 index 1 using 1:2:3 with lines nosurface linecolor rgb 'black' title 'fitted surface'\n"
        "unset contour\n"
        "set title 'residuals: data - fitted model'\n"
        "splot ARG2 index 0 using 1:2:4 with points pointtype 5 pointsize 0.6 palette notitle\n"
        "unset multiplot\n";
    return text;
  }
  if (kind == PlotKind::fit) return text + fitScript(style);
  text +=
      "set title ARG3 noenhanced\n"
      "set xlabel 'x'\nset ylabel 'y'\nset cblabel 'z'\nset view map\n"
      "set palette rgbformulae 33,13,10\n"
      "splot ARG2 using 1:2:3 with pm3d notitle\n";
  return text;
}

// The absolute path the plot is written to: a symbolic link is followed
// (to the file it names, which need not exist yet) and stays a link.
fs::path throughLinks(const std::string& path, const std::string& shown) {
  std::error_code error;
  fs::path target = fs::absolute(input::filePath(path), error);
  for (int links = 0; !error; ++links) {
    std::error_code missing;  // a file not there yet is no error here
    if (!fs::is_symlink(fs::symlink_status(target, missing))) break;
    if (links == 40) {
      error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
      break;
    }
    // Relative to the link's directory, ".." included as the system takes
    // it (not cancelled against a directory that may itself be a link).
    const fs::path named = fs::read_symlink(target, error);
    target = named.is_absolute() ? named : target.parent_path() / named;
  }
  if (error) throw UsageError("--plot " + shown + ": " + input::errnoText(error.value()));
  return target;
}

#if !defined(_WIN32)
// In a directory with the sticky bit (/tmp) only the file's owner, the
// directory's owner or root may replace a file: found out before the work
// rather than when the finished plot is renamed into place.
void refuseStickyReplacement(const fs::path& target, const std::string& shown) {
  struct stat file {}, directory {};
  if (lstat(target.c_str(), &file) != 0 || stat(target.parent_path().c_str(), &directory) != 0) return;
  const uid_t user = geteuid();
  if ((directory.st_mode & S_ISVTX) && user != 0 && file.st_uid != user && directory.st_uid != user) {
    throw UsageError("--plot " + shown + ": cannot replace it: it belongs to another user, in a directory "
                     "with the sticky bit, where only its owner may");
  }
}

#else
// Windows has no sticky directories; a file that cannot be replaced is
// found out when the plot is moved into place.
void refuseStickyReplacement(const fs::path&, const std::string&) {}
#endif

// A path as UTF-8, the form gnuplot's arguments take here.
std::string utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// fopen for a path as the system names it (wide on Windows).
std::FILE* openFile(const fs::path& path, const char* mode) {
#if defined(_WIN32)
  const std::wstring wideMode(mode, mode + std::strlen(mode));
  return _wfopen(path.c_str(), wideMode.c_str());
#else
  return std::fopen(path.c_str(), mode);
#endif
}


}  // namespace

PlotFormat plotFormat(const std::string& path) {
  // The name as given: ".svg" ends in .svg too (a hidden file), though it
  // has no extension in std::filesystem's sense.
  const std::string name = lower(path);
  const auto endsIn = [&](std::string_view ending) {
    return name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0;
  };
  if (endsIn(".svg")) return PlotFormat::svg;
  if (endsIn(".png")) return PlotFormat::png;
  if (endsIn(".pdf")) return PlotFormat::pdf;
  throw UsageError("--plot " + input::pathText(path) + ": the file name must end in .svg, .png or .pdf");
}

#if defined(_WIN32)
// The Windows build's help does not offer --plot (most Windows systems
// have no gnuplot), but a gnuplot.exe on the PATH is used.
bool plotsAvailable() { return false; }
#else
bool plotsAvailable() { return true; }
#endif

struct Plot::State {
  std::string shown;  // the target, for messages
  fs::path target;
  PlotFormat format;
  PlotKind kind;
  PlotStyle style;
  fs::path gnuplot;
  std::unique_ptr<TemporaryFile> script, data, partial;
  std::FILE* dataStream = nullptr;
  std::string buffer;

  void flush() {
    if (buffer.empty()) return;
    errno = 0;
    if (std::fwrite(buffer.data(), 1, buffer.size(), dataStream) != buffer.size()) fail(errno);
    buffer.clear();
  }
  [[noreturn]] void fail(int error) const {
    throw PlotError("cannot write the plot data beside " + shown + ": " + input::errnoText(error ? error : EIO));
  }
};

Plot::Plot(const std::string& path, PlotKind kind, PlotStyle style) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.style = style;
#if defined(_WIN32)
  // Refused before the path is looked at, as where plots are not drawn at all.
  s.gnuplot = findGnuplot();
  if (s.gnuplot.empty()) {
    throw UsageError("--plot " + input::pathText(path) +
                     ": this build of modelhost does not draw plots without a gnuplot on the PATH (it found no "
                     "gnuplot.exe there)");
  }
#endif
  s.shown = input::pathText(path);
  s.format = plotFormat(path);
  s.kind = kind;
  s.target = throughLinks(path, s.shown);
  const fs::path directory = s.target.parent_path();
  std::error_code error;
  if (!fs::is_directory(directory, error)) {
    throw UsageError("--plot " + s.shown + ": no directory " + input::pathText(directory.string()));
  }
  if (fs::is_directory(s.target, error)) throw UsageError("--plot " + s.shown + " is a directory");
  refuseStickyReplacement(s.target, s.shown);
#if !defined(_WIN32)
  s.gnuplot = findGnuplot();
#endif

  const std::string name = s.target.filename().string();
  try {
    s.script = std::make_unique<TemporaryFile>(directory, name, ".gp");
    s.data = std::make_unique<TemporaryFile>(directory, name, ".dat");
    s.partial = std::make_unique<TemporaryFile>(directory, name, ".part");
  } catch (const std::system_error& failure) {
    throw UsageError("--plot " + s.shown + ": cannot write in " + input::pathText(directory.string()) + ": " +
                     input::errnoText(failure.code().value()));
  }
  {
    std::FILE* file = openFile(s.script->path(), "wb");
    const std::string text = script(kind, s.format, style);
    const bool written = file && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (!file || std::fclose(file) != 0 || !written) s.fail(errno);
  }
  s.dataStream = openFile(s.data->path(), "wb");
  if (!s.dataStream) s.fail(errno);
}

Plot::~Plot() {
  if (state_ && state_->dataStream) std::fclose(state_->dataStream);
}

void Plot::row(std::initializer_list<double> values) {
  State& s = *state_;
  bool first = true;
  for (double value : values) {
    if (!first) s.buffer += ' ';
    s.buffer += plotNumber(value);
    first = false;
  }
  s.buffer += '\n';
  if (s.buffer.size() >= 65536) s.flush();
}

void Plot::endRow() { state_->buffer += '\n'; }

void Plot::endDataSet() { state_->buffer += "\n\n"; }

void Plot::draw(const std::string& title, const std::string& summary, const std::string& bandName) {
  State& s = *state_;
  s.flush();
  errno = 0;
  const int closed = std::fclose(s.dataStream);
  s.dataStream = nullptr;
  if (closed != 0) s.fail(errno);
  runGnuplot(s.gnuplot, {"-c", utf8(s.script->path()), utf8(s.partial->path()), utf8(s.data->path()), input::printable(title, 200),
                         input::printable(summary, 200), input::printable(bandName, 80)});
  std::error_code error;
  if (fs::file_size(s.partial->path(), error) == 0 || error) {
    throw PlotError("gnuplot wrote no plot for " + s.shown);
  }
  try {
    s.partial->renameTo(s.target);
  } catch (const fs::filesystem_error& failure) {
    throw PlotError("cannot write " + s.shown + ": " + input::errnoText(failure.code().value()));
  }
}
}  // namespace modelhost
