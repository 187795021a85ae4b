// Files the tool makes for a moment (a plot's script, its data, the plot
// before it is renamed into place). Each is removed when its owner is done,
// and also when SIGINT, SIGTERM, SIGHUP or SIGPIPE ends the program first,
// so an interrupted run leaves nothing behind.
#pragma once

#include <filesystem>
#include <string>

namespace modelhost {

class TemporaryFile {
 public:
  // Creates a new empty file "." + name + "." + random + suffix in
  // directory; never opens an existing one. Throws std::system_error.
  TemporaryFile(const std::filesystem::path& directory, const std::string& name,
                const std::string& suffix);
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The file is kept under its new name and no longer removed.
  void renameTo(const std::filesystem::path& target);

 private:
  std::filesystem::path path_;
  int slot_;
};

// A child process that writes into temporary files: the signal handler
// ends it and waits for it before removing them. 0 when there is none.
void setTemporaryFilesWriter(long processId);

}  // namespace modelhost
