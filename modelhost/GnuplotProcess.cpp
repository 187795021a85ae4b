#include "modelhost/GnuplotProcess.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <system_error>

#include "input/DisplayText.h"
#include "input/FilePath.h"
#include "modelhost/Plot.h"
#include "modelhost/TemporaryFiles.h"

#if defined(_WIN32)
#  include <windows.h>
#else
#  include <fcntl.h>
#  include <spawn.h>
#  include <sys/wait.h>
#  include <unistd.h>
extern char** environ;
#endif

namespace modelhost {

namespace {

namespace fs = std::filesystem;

// The last line gnuplot wrote that says something, for the message.
std::string lastLine(const std::string& text) {
  std::string last;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.find_first_not_of(" \t\r^") != std::string::npos) last = line;
  }
  return last;
}

// Why gnuplot failed, in its own words where it left some.
[[noreturn]] void failed(std::string reason, const std::string& messages) {
  const std::string said = lastLine(messages);
  if (!said.empty()) reason += ": " + input::printable(said, 200);
  throw PlotError(reason);
}

}  // namespace

#if !defined(_WIN32)
// gnuplot as posix_spawnp would find it, looked up before the work.
std::filesystem::path findGnuplot() {
  const char* variable = std::getenv("PATH");
  std::istringstream directories(variable ? variable : "/usr/local/bin:/usr/bin:/bin");
  for (std::string directory; std::getline(directories, directory, ':');) {
    if (directory.empty()) continue;
    const std::string candidate = directory + "/gnuplot";
    std::error_code error;
    if (fs::is_regular_file(candidate, error) && access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
  }
  throw PlotError("gnuplot not found; install it with: apt-get install gnuplot-nox");
}

// Runs gnuplot without a shell; its standard error is kept for the
// message when it fails.
void runGnuplot(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
  std::vector<char*> argv{const_cast<char*>("gnuplot")};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) throw PlotError("cannot start gnuplot: " + input::errnoText(errno));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
  // The child starts with the signal mask the program had, whatever is
  // held back while it is registered.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  pid_t pid = 0;
  int error = 0;
  startTemporaryFilesWriter([&](const sigset_t& childMask) -> long {
    posix_spawnattr_setsigmask(&attributes, &childMask);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    error = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    return error == 0 ? pid : 0;
  });
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  if (error != 0) {
    close(pipeEnds[0]);
    throw PlotError("cannot start gnuplot: " + input::errnoText(error));
  }

  std::string messages;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    messages.append(buffer, static_cast<std::size_t>(got));
    // Only the end matters; a chatty gnuplot must not fill memory.
    if (messages.size() > 65536) messages.erase(0, messages.size() - 4096);
  }
  close(pipeEnds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  clearTemporaryFilesWriter();
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
  failed(WIFSIGNALED(status) ? "gnuplot was killed by signal " + std::to_string(WTERMSIG(status)) : "gnuplot failed",
         messages);
}
#else

namespace {

std::wstring wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring text(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), size);
  return text;
}

// One argument as the C runtime's command-line parser (and
// CommandLineToArgvW) gives it back: in quotes, a quote escaped by a
// backslash, backslashes doubled only before a quote.
void appendQuoted(std::wstring& line, const std::wstring& argument) {
  line += L'"';
  for (std::size_t i = 0;; ++i) {
    std::size_t backslashes = 0;
    while (i < argument.size() && argument[i] == L'\\') {
      ++i;
      ++backslashes;
    }
    if (i == argument.size()) {
      line.append(2 * backslashes, L'\\');
      break;
    }
    if (argument[i] == L'"') {
      line.append(2 * backslashes + 1, L'\\');
    } else {
      line.append(backslashes, L'\\');
    }
    line += argument[i];
  }
  line += L'"';
}

std::string systemMessage(DWORD error) { return "system error " + std::to_string(error); }

}  // namespace

fs::path findGnuplot() {
  const wchar_t* variable = _wgetenv(L"PATH");
  std::wistringstream directories(variable ? variable : L"");
  for (std::wstring directory; std::getline(directories, directory, L';');) {
    if (directory.size() >= 2 && directory.front() == L'"' && directory.back() == L'"') {
      directory = directory.substr(1, directory.size() - 2);
    }
    if (directory.empty()) continue;
    const fs::path candidate = fs::path(directory) / L"gnuplot.exe";
    std::error_code error;
    if (fs::is_regular_file(candidate, error)) return fs::absolute(candidate, error);
  }
  return {};
}

void runGnuplot(const fs::path& program, const std::vector<std::string>& arguments) {
  std::wstring line;
  appendQuoted(line, program.wstring());
  for (const std::string& argument : arguments) {
    line += L' ';
    appendQuoted(line, wide(argument));
  }

  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherited, 0)) {
    throw PlotError("cannot start gnuplot: " + systemMessage(GetLastError()));
  }
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  HANDLE nothing = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                               OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nothing;
  startup.hStdOutput = nothing;
  startup.hStdError = writeEnd;
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                      nullptr, &startup, &process);
  const DWORD startError = GetLastError();
  CloseHandle(writeEnd);
  if (nothing != INVALID_HANDLE_VALUE) CloseHandle(nothing);
  if (!started) {
    CloseHandle(readEnd);
    throw PlotError("cannot start gnuplot: " + systemMessage(startError));
  }
  CloseHandle(process.hThread);

  std::string messages;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    messages.append(buffer, got);
    if (messages.size() > 65536) messages.erase(0, messages.size() - 4096);
  }
  CloseHandle(readEnd);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 1;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hProcess);
  if (status == 0) return;
  failed("gnuplot failed", messages);
}

#endif

}  // namespace modelhost
