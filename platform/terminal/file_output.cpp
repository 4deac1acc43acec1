/*
 * Writes through one descriptor until all bytes are taken or an error ends it; a failure can leave
 * the file partly written.
 */
#include "platform/terminal/file_output.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/text/system_errors.hpp"

namespace platform {

namespace {

std::string Failure(const std::string& path, int error) {
  return "non posso scrivere " + path + ": " + SystemErrorText(error);
}

}  // namespace

std::string WriteWholeFile(const std::string& path, std::string_view bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) return Failure(path, errno);
  // Opened: from here on the writes may wait, as for any file.
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Saved before close can change errno; a write of 0 sets none, hence EIO.
      const int error = n < 0 ? errno : EIO;
      close(fd);
      return Failure(path, error);
    }
    // A write may take only part: 4096 of 10000 bytes leave 5904 for the next round.
    done += static_cast<std::size_t>(n);
  }
  // Some file systems report a failed write only at close.
  if (close(fd) != 0 && errno != EINTR) return Failure(path, errno);
  return {};
}

}  // namespace platform
