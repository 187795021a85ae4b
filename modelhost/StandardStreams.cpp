#include "modelhost/StandardStreams.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>

#if defined(_WIN32)
#  include <io.h>
#else
#  include <unistd.h>
#endif

namespace modelhost {

bool holdStandardDescriptors() {
#if !defined(_WIN32)
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor: this one, as the ones below are open.
    const int opened = open("/dev/null", descriptor == 0 ? O_WRONLY : O_RDONLY);
    if (opened != descriptor) {
      if (opened >= 0) close(opened);
      return false;
    }
  }
#endif
  // Windows hands out no descriptor of a missing standard handle.
  return true;
}

StandardInputBuffer::int_type StandardInputBuffer::underflow() {
  for (;;) {
#if defined(_WIN32)
    const int got = _read(0, buffer_, sizeof buffer_);
#else
    const ssize_t got = read(0, buffer_, sizeof buffer_);
#endif
    if (got > 0) {
      setg(buffer_, buffer_, buffer_ + got);
      return traits_type::to_int_type(buffer_[0]);
    }
    if (got == 0) return traits_type::eof();
    if (errno != EINTR) throw std::system_error(errno, std::generic_category());
  }
}

}  // namespace modelhost
