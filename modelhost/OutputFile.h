// A file of results named on the command line (--report, --residuals):
// checked before the work (its directory is there and writable, it is no
// directory), written to a temporary file beside it and renamed into place
// when complete, so that a failed or interrupted run leaves no half file.
// "-" stands for standard output.
#pragma once

#include <filesystem>
#include <memory>
#include <ostream>
#include <fstream>
#include <string>

#include "modelhost/TemporaryFiles.h"

namespace modelhost {

class OutputFile {
 public:
  // option names the file in messages ("--report"). Throws UsageError.
  OutputFile(const std::string& option, const std::string& path);

  bool toStandardOutput() const { return !temporary_; }

  // Writes the whole text, standard output's being out. Throws OutputError.
  void write(std::ostream& out, const std::string& text);
  // Where rows are written before commit() (standard output: out).
  std::ostream& stream(std::ostream& out);
  // The written file moved into place (nothing for standard output).
  void commit(std::ostream& out);

 private:
  std::string shown_;
  std::filesystem::path target_;
  std::unique_ptr<TemporaryFile> temporary_;
  std::unique_ptr<std::ofstream> file_;
};

}  // namespace modelhost
