#include "modelhost/OutputFile.h"

#include <cerrno>
#include <fstream>
#include <system_error>

#include "input/DisplayText.h"
#include "input/FilePath.h"
#include "modelhost/CheckedOutput.h"
#include "modelhost/UsageError.h"

namespace modelhost {

namespace fs = std::filesystem;

OutputFile::OutputFile(const std::string& option, const std::string& path) {
  if (path == "-") return;
  shown_ = option + " " + input::pathText(path);
  std::error_code error;
  // Through symbolic links to the file they name, which is what gets
  // replaced; the links stay.
  target_ = fs::weakly_canonical(fs::absolute(input::filePath(path), error), error);
  if (error) throw UsageError(shown_ + ": " + input::errnoText(error.value()));
  const fs::path directory = target_.parent_path();
  if (!fs::is_directory(directory, error)) {
    throw UsageError(shown_ + ": no directory " + input::pathText(directory.string()));
  }
  if (fs::is_directory(target_, error)) throw UsageError(shown_ + " is a directory");
  try {
    temporary_ = std::make_unique<TemporaryFile>(directory, target_.filename().string(), ".part");
  } catch (const std::system_error& failure) {
    throw UsageError(shown_ + ": cannot write in " + input::pathText(directory.string()) + ": " +
                     input::errnoText(failure.code().value()));
  }
  file_ = std::make_unique<std::ofstream>(temporary_->path(), std::ios::binary | std::ios::trunc);
  if (!*file_) throw UsageError(shown_ + ": cannot write it: " + input::errnoText(errno));
}

std::ostream& OutputFile::stream(std::ostream& out) { return temporary_ ? *file_ : out; }

void OutputFile::write(std::ostream& out, const std::string& text) {
  writeChecked(stream(out), text);
  commit(out);
}

void OutputFile::commit(std::ostream& out) {
  if (!temporary_) {
    flushChecked(out);
    return;
  }
  errno = 0;
  file_->close();
  if (file_->fail()) throw OutputError("cannot write " + shown_ + ": " + input::errnoText(errno ? errno : EIO));
  try {
    temporary_->renameTo(target_);
  } catch (const fs::filesystem_error& failure) {
    throw OutputError("cannot write " + shown_ + ": " + input::errnoText(failure.code().value()));
  }
  temporary_.reset();
}

}  // namespace modelhost
