#include "modelhost/CheckedOutput.h"

#include <cerrno>
#include <string>

#include "modelhost/FilePath.h"

namespace modelhost {

namespace {

// errno is read right after the one write that failed, so it names that
// failure; a stream that was already bad leaves it at 0.
void failIfBad(const std::ostream& out, int error) {
  if (out) return;
  throw OutputError(error ? "cannot write the output: " + errnoText(error)
                          : std::string("cannot write the output"));
}

}  // namespace

void writeChecked(std::ostream& out, std::string_view text) {
  errno = 0;
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  failIfBad(out, errno);
}

void flushChecked(std::ostream& out) {
  errno = 0;
  out.flush();
  failIfBad(out, errno);
}

}  // namespace modelhost
