/*
 * Writes whole buffers to a file descriptor. The single-buffer loop retries after EINTR, polls for
 * up to a second when a non-blocking descriptor reports EAGAIN, and treats a zero-byte write as
 * ENOSPC. The two-buffer form tries one writev and passes any remainder to that loop.
 */
#include "platform/write_all.h"

#include <poll.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

bool write_all(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n > 0) {
      p += n;
      size -= static_cast<size_t>(n);
    } else if (n == 0) {
      errno = ENOSPC;
      return false;
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      // The result of poll is ignored: after a timeout the write is simply tried again.
      pollfd ready{fd, POLLOUT, 0};
      ::poll(&ready, 1, 1000);
    } else if (errno != EINTR) {
      return false;
    }
  }
  return true;
}

bool write_all(int fd, const void* data1, size_t size1, const void* data2, size_t size2) {
  iovec pieces[2] = {{const_cast<void*>(data1), size1}, {const_cast<void*>(data2), size2}};
  ssize_t n;
  do n = ::writev(fd, pieces, 2);
  while (n < 0 && errno == EINTR);
  // Whatever was not taken goes through the one loop.
  size_t done = n > 0 ? static_cast<size_t>(n) : 0;
  if (done < size1) {
    if (!write_all(fd, static_cast<const char*>(data1) + done, size1 - done)) return false;
    done = size1;
  }
  // Example: size1 4, size2 6, writev took 7: done stays 7, so the first part is skipped and the
  // last 3 bytes of data2 are written.
  return write_all(fd, static_cast<const char*>(data2) + (done - size1), size2 - (done - size1));
}

void write_message(int fd, std::string_view text) { write_all(fd, text.data(), text.size()); }

}  // namespace platform
