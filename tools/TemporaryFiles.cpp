#include "tools/TemporaryFiles.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>
#include <random>
#include <system_error>

#include <fcntl.h>

#if defined(_WIN32)
#  include <io.h>
#  include <sys/stat.h>
#else
#  include <sys/wait.h>
#  include <unistd.h>
#endif

namespace modelhost {

namespace {

// What the signal handler may touch: fixed arrays of plain characters and
// atomics, no allocation. A path that does not fit is refused up front.
constexpr int kSlots = 8;
constexpr std::size_t kPathBytes = 4096;
struct Slot {
  std::atomic<bool> used{false};
  char path[kPathBytes];
};
std::array<Slot, kSlots> slots;
std::atomic<long> writer{0};

#if !defined(_WIN32)
// The signals that end a run the user gave up on: an interrupt, a kill, a
// closed terminal, a reader of the output that went away.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
struct sigaction previous[std::size(kEndingSignals)];
int installed = 0;  // slots in use; handlers are installed while above 0

void removeAll(int signal) {
  const long child = writer.load();
  if (child > 0) {
    kill(static_cast<pid_t>(child), SIGTERM);
    int status = 0;
    while (waitpid(static_cast<pid_t>(child), &status, 0) < 0 && errno == EINTR) {
    }
  }
  for (Slot& slot : slots) {
    if (slot.used.load()) unlink(slot.path);
  }
  // End as the signal would have ended the program.
  std::signal(signal, SIG_DFL);
  raise(signal);
}

void installHandlers() {
  if (installed++ > 0) return;
  struct sigaction action {};
  action.sa_handler = removeAll;
  sigemptyset(&action.sa_mask);
  for (int signal : kEndingSignals) sigaddset(&action.sa_mask, signal);
  for (std::size_t k = 0; k < std::size(kEndingSignals); ++k) {
    // A signal the program was started to ignore (a background job's
    // SIGINT, SIGPIPE ignored so that writes fail instead) stays ignored.
    sigaction(kEndingSignals[k], nullptr, &previous[k]);
    if (previous[k].sa_handler != SIG_IGN) sigaction(kEndingSignals[k], &action, nullptr);
  }
}

void restoreHandlers() {
  if (--installed > 0) return;
  for (std::size_t k = 0; k < std::size(kEndingSignals); ++k) sigaction(kEndingSignals[k], &previous[k], nullptr);
}
#else
void installHandlers() {}
void restoreHandlers() {}
#endif

int openExclusive(const std::filesystem::path& path) {
#if defined(_WIN32)
  return _wopen(path.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
  return open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
#endif
}

void closeFile(int descriptor) {
#if defined(_WIN32)
  _close(descriptor);
#else
  close(descriptor);
#endif
}

}  // namespace

TemporaryFile::TemporaryFile(const std::filesystem::path& directory, const std::string& name,
                             const std::string& suffix)
    : slot_(-1) {
  std::random_device random;
  for (int attempt = 0;; ++attempt) {
    path_ = directory / ("." + name + "." + std::to_string(random()) + suffix);
    const std::string native = path_.string();
    if (native.size() >= kPathBytes) {
      throw std::system_error(std::make_error_code(std::errc::filename_too_long));
    }
    for (int k = 0; k < kSlots && slot_ < 0; ++k) {
      bool expected = false;
      if (!slots[k].used.load() && slots[k].path[0] == '\0') {
        std::memcpy(slots[k].path, native.c_str(), native.size() + 1);
        if (slots[k].used.compare_exchange_strong(expected, true)) slot_ = k;
      }
    }
    if (slot_ < 0) throw std::system_error(std::make_error_code(std::errc::too_many_files_open));
    // Registered before the file exists, so a signal in between cannot
    // leave it behind.
    installHandlers();
    const int descriptor = openExclusive(path_);
    if (descriptor >= 0) {
      closeFile(descriptor);
      return;
    }
    const int error = errno;
    slots[slot_].used.store(false);
    slots[slot_].path[0] = '\0';
    slot_ = -1;
    restoreHandlers();
    if (error != EEXIST || attempt > 100) throw std::system_error(error, std::generic_category());
  }
}

TemporaryFile::~TemporaryFile() {
  if (slot_ < 0) return;
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
  slots[slot_].used.store(false);
  slots[slot_].path[0] = '\0';
  restoreHandlers();
}

void TemporaryFile::renameTo(const std::filesystem::path& target) {
  std::filesystem::rename(path_, target);
  slots[slot_].used.store(false);
  slots[slot_].path[0] = '\0';
  slot_ = -1;
  restoreHandlers();
}

void setTemporaryFilesWriter(long processId) { writer.store(processId); }

}  // namespace modelhost
