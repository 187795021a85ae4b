// Files the tool makes for a moment (a plot's script, its data, the plot
// before it is renamed into place). Each is removed when its owner is done,
// and also when SIGINT, SIGTERM, SIGHUP or SIGPIPE ends the program first,
// so an interrupted run leaves nothing behind.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#if !defined(_WIN32)
#  include <csignal>
#endif

namespace modelhost {

class TemporaryFile {
 public:
  // Creates a new empty file "." + name + "." + random + suffix in
  // directory, name cut short where the whole would pass 255 bytes; never
  // opens an existing one. Throws std::system_error.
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

#if !defined(_WIN32)
// Starts a child process that writes into temporary files: the signal
// handler ends it and waits for it before removing them. spawn runs with
// the ending signals held back, must give the child childMask as its
// signal mask, and returns its process id (or throws); the child is
// registered before the signals are let through again.
long startTemporaryFilesWriter(const std::function<long(const sigset_t& childMask)>& spawn);
#endif

// After the child has ended: there is none any more.
void clearTemporaryFilesWriter();

}  // namespace modelhost
