// Buffered byte files on POSIX file descriptors.
#include "platform/bytefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/exit.h"
#include "platform/write_all.h"

namespace platform {

namespace {

// Never returns: runtime_error_code turns err into the report's code, given fallback as well, and
// the message is the operation followed by the file name.
[[noreturn]] void fail(int err, int fallback, const char* what, const std::string& name) {
  runtime_error(runtime_error_code(err, fallback), std::string(what) + " " + name);
}

// A missing directory on the way to the file is "path not found", as on
// DOS; the system says ENOENT for both.
int open_error(int err, const std::string& name) {
  // Only a missing file whose name has a directory part is looked at: for "sub/x" with no "sub",
  // stat fails and ENOTDIR is reported, while "x" and "/x" keep ENOENT.
  if (err != ENOENT) return err;
  const size_t slash = name.rfind('/');
  if (slash == std::string::npos || slash == 0) return err;
  struct stat st;
  if (::stat(name.substr(0, slash).c_str(), &st) != 0) return ENOTDIR;
  return err;
}

// A buffer of size bytes, not cleared.
void Allocate(ByteBuffer& b, size_t size) {
  b.bytes.reset(new uint8_t[size]);
  b.count = size;
}

void Release(ByteBuffer& b) {
  b.bytes.reset();
  b.count = 0;
}

// The bytes behind the end of what was read are zero (kReadSlack).
void ClearSlack(InFile& f) { std::memset(f.buf.data() + f.end, 0, kReadSlack); }

}  // namespace

void open_read(InFile& f, const std::string& name, size_t bufferSize) {
  close(f);
  f.name = name;
  int fd;
  do fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) fail(open_error(errno, name), kFileNotFound, "open of", name);
  struct stat st;
  // A directory can be opened read-only, so it is refused here, before any buffer is taken, and
  // its descriptor is closed first.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    fail(EISDIR, kAccessDenied, "open of", name);
  }
  f.fd = fd;
  // At least two bytes of room, because a refill keeps one byte in front: a bufferSize of 1 gives
  // 2 + 64 = 66 bytes, and a read then still has 66 - 64 - 1 = 1 byte to fill.
  Allocate(f.buf, std::max<size_t>(bufferSize, 2) + kReadSlack);
  f.pos = f.end = 0;
  f.base = 0;
  ClearSlack(f);
  f.eof = false;
}

bool fill(InFile& f) {
  if (f.pos < f.end) return true;
  if (f.eof || f.fd < 0) return false;
  // Keep the last byte read in front so that step_back still works.
  size_t keep = 0;
  if (f.end > 0) {
    f.buf[0] = f.buf[f.end - 1];
    keep = 1;
  }
  ssize_t n;
  do n = ::read(f.fd, f.buf.data() + keep, f.buf.size() - kReadSlack - keep);
  while (n < 0 && errno == EINTR);
  if (n < 0) fail(errno, kDiskReadError, "read from", f.name);
  if (n == 0) {
    f.eof = true;
    return false;
  }
  // base stays the file offset of buf[0]: with base 0, end 100 and keep 1, the new buf[0] is old
  // byte 99, so base becomes 0 + 100 - 1 = 99.
  f.base += static_cast<int64_t>(f.end) - static_cast<int64_t>(keep);
  f.pos = keep;
  f.end = keep + static_cast<size_t>(n);
  ClearSlack(f);
  return true;
}

bool fill_more(InFile& f) {
  const size_t room = f.buf.size() - kReadSlack;
  // Unlike fill, pos and base stay as they are and the bytes already held are never moved, so the
  // call only adds behind end until the room is used up.
  if (f.eof || f.fd < 0 || f.end >= room) return false;
  ssize_t n;
  do n = ::read(f.fd, f.buf.data() + f.end, room - f.end);
  while (n < 0 && errno == EINTR);
  if (n < 0) fail(errno, kDiskReadError, "read from", f.name);
  if (n == 0) {
    f.eof = true;
    return false;
  }
  f.end += static_cast<size_t>(n);
  ClearSlack(f);
  return true;
}

uint8_t read_byte_slow(InFile& f) {
  if (f.fd < 0) runtime_error(kFileNotOpen, "read from " + f.name);
  if (!fill(f)) runtime_error(kDiskReadError, "read past the end of " + f.name);
  return f.buf[f.pos++];
}

void step_back(InFile& f) {
  // After any fill, pos is at least 1 once a byte has been read, so this only fails before the
  // first byte or on a second step back at the buffer's start.
  if (f.pos == 0) runtime_error(kDiskReadError, "step back in " + f.name);
  --f.pos;
}

int64_t file_size(InFile& f) {
  struct stat st;
  // A file that is not open is reported as EBADF, since errno would mean nothing then.
  if (f.fd < 0 || ::fstat(f.fd, &st) != 0) fail(f.fd < 0 ? EBADF : errno, kDiskReadError, "size of", f.name);
  return static_cast<int64_t>(st.st_size);
}

void close(InFile& f) {
  if (f.fd >= 0) ::close(f.fd);
  f.fd = -1;
  f.pos = f.end = 0;
  f.base = 0;
  f.eof = false;
  Release(f.buf);
}

void create(OutFile& f, const std::string& name) {
  close(f);
  f.name = name;
  int fd;
  do fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) fail(open_error(errno, name), kAccessDenied, "create of", name);
  f.fd = fd;
  Allocate(f.buf, kFileBufferSize);
  f.used = 0;
}

void flush(OutFile& f) {
  if (f.fd < 0) {
    f.used = 0;
    return;
  }
  const bool written = write_all(f.fd, f.buf.data(), f.used);
  f.used = 0;
  if (!written) fail(errno, kDiskWriteError, "write to", f.name);
}

void flush_full(OutFile& f) {
  if (f.fd < 0) runtime_error(kFileNotOpen, "write to " + f.name);
  flush(f);
}

void write_bytes(OutFile& f, const uint8_t* data, size_t n) {
  // A short write that fits is only copied; anything else writes the held bytes and then data in
  // one call, so their order is kept.
  if (f.used + n <= f.buf.size() && n < f.buf.size() / 2) {
    if (n > 0) std::memcpy(f.buf.data() + f.used, data, n);
    f.used += n;
    return;
  }
  // A long stretch goes out from where it stands, behind what the buffer holds.
  if (f.fd < 0) runtime_error(kFileNotOpen, "write to " + f.name);
  const size_t held = f.used;
  // Cleared before the write, so on a failure the held bytes are dropped, as flush does.
  f.used = 0;
  if (!write_all(f.fd, f.buf.data(), held, data, n)) fail(errno, kDiskWriteError, "write to", f.name);
}

void close(OutFile& f) {
  if (f.fd < 0) return;
  try {
    // If the flush fails, the descriptor is still closed and the buffer freed before the error
    // goes on, so a later close does nothing.
    flush(f);
  } catch (...) {
    ::close(f.fd);
    f.fd = -1;
    Release(f.buf);
    throw;
  }
  const int rc = ::close(f.fd);
  f.fd = -1;
  Release(f.buf);
  if (rc != 0 && errno != EINTR) fail(errno, kDiskWriteError, "close of", f.name);
}

}  // namespace platform
