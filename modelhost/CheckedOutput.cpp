#include "modelhost/CheckedOutput.h"

#include <cerrno>
#include <string>

#include "input/FilePath.h"

#if defined(_WIN32)
#  include <stdlib.h>
#  include <windows.h>
#endif

namespace modelhost {

namespace {

// errno is read right after the one write that failed, so it names that
// failure; a stream that was already bad leaves it at 0.
void failIfBad(const std::ostream& out, int error) {
  if (out) return;
#if defined(_WIN32)
  // The C runtime turns a pipe whose reader has gone into EINVAL; the
  // system's code it keeps beside errno still says what happened.
  const unsigned long code = _doserrno;
  if (error == EINVAL &&
      (code == ERROR_NO_DATA || code == ERROR_BROKEN_PIPE || code == ERROR_PIPE_NOT_CONNECTED)) {
    error = EPIPE;
  }
#endif
  throw OutputError(error ? "cannot write the output: " + input::errnoText(error)
                          : std::string("cannot write the output"));
}

void resetErrors() {
  errno = 0;
#if defined(_WIN32)
  _doserrno = 0;
#endif
}

}  // namespace

void writeChecked(std::ostream& out, std::string_view text) {
  resetErrors();
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  failIfBad(out, errno);
}

void flushChecked(std::ostream& out) {
  resetErrors();
  out.flush();
  failIfBad(out, errno);
}

}  // namespace modelhost
