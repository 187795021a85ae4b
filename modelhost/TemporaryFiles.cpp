#include "modelhost/TemporaryFiles.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>
#include <random>
#include <system_error>

#if !defined(_WIN32)
#  include <pthread.h>
#endif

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

sigset_t endingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kEndingSignals) sigaddset(&set, signal);
  return set;
}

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
  action.sa_mask = endingSignals();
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

// Holds the ending signals back while a file and its slot change together,
// so the handler sees either both or neither.
class SignalsHeld {
 public:
  SignalsHeld() {
    const sigset_t set = endingSignals();
    pthread_sigmask(SIG_BLOCK, &set, &saved_);
  }
  ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t saved_;
};
#else
void installHandlers() {}
void restoreHandlers() {}
struct SignalsHeld {
  SignalsHeld() {}
};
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

int claimSlot(const std::string& path) {
  for (int k = 0; k < kSlots; ++k) {
    if (slots[k].used.load()) continue;
    std::memcpy(slots[k].path, path.c_str(), path.size() + 1);
    slots[k].used.store(true);
    installHandlers();
    return k;
  }
  return -1;
}

void releaseSlot(int slot) {
  slots[slot].used.store(false);
  restoreHandlers();
}

// A file name holds at most 255 bytes. The temporary name keeps as much
// of the target's name as fits beside the dots, the random number (at
// most 10 digits) and the suffix, cut before a UTF-8 sequence, not inside.
constexpr std::size_t kMaxNameBytes = 255;

std::string namePart(const std::string& name, const std::string& suffix) {
  const std::size_t room = kMaxNameBytes - std::min(kMaxNameBytes, 2 + 10 + suffix.size());
  if (name.size() <= room) return name;
  std::size_t cut = room;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xc0) == 0x80) --cut;
  return name.substr(0, cut);
}

}  // namespace

TemporaryFile::TemporaryFile(const std::filesystem::path& directory, const std::string& name,
                             const std::string& suffix)
    : slot_(-1) {
  std::random_device random;
  for (int attempt = 0;; ++attempt) {
    std::string file(1, '.');
    file.append(namePart(name, suffix)).append(1, '.').append(std::to_string(random())).append(suffix);
    path_ = directory / file;
    const std::string native = path_.string();
    if (native.size() >= kPathBytes) {
      throw std::system_error(std::make_error_code(std::errc::filename_too_long));
    }
    const SignalsHeld held;
    const int descriptor = openExclusive(path_);
    if (descriptor < 0) {
      const int error = errno;
      if (error == EEXIST && attempt < 100) continue;
      throw std::system_error(error, std::generic_category());
    }
    closeFile(descriptor);
    slot_ = claimSlot(native);
    if (slot_ < 0) {
      std::error_code ignored;
      std::filesystem::remove(path_, ignored);
      throw std::system_error(std::make_error_code(std::errc::too_many_files_open));
    }
    return;
  }
}

TemporaryFile::~TemporaryFile() {
  if (slot_ < 0) return;
  const SignalsHeld held;
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
  releaseSlot(slot_);
}

void TemporaryFile::renameTo(const std::filesystem::path& target) {
  const SignalsHeld held;
  std::filesystem::rename(path_, target);
  releaseSlot(slot_);
  slot_ = -1;
}

#if !defined(_WIN32)
long startTemporaryFilesWriter(const std::function<long(const sigset_t& childMask)>& spawn) {
  const sigset_t set = endingSignals();
  sigset_t saved;
  pthread_sigmask(SIG_BLOCK, &set, &saved);
  try {
    const long child = spawn(saved);
    writer.store(child);
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    return child;
  } catch (...) {
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    throw;
  }
}
#endif

void clearTemporaryFilesWriter() { writer.store(0); }

}  // namespace modelhost
