// Buffered byte files on POSIX file descriptors.
#include "platform/bytefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/exit.h"
#include "platform/write_all.h"

namespace platform {

namespace {

[[noreturn]] void fail(int err, int fallback, const char* what, const std::string& name) {
  runtime_error(runtime_error_code(err, fallback), std::string(what) + " " + name);
}

// A missing directory on the way to the file is "path not found", as on
// DOS; the system says ENOENT for both.
int open_error(int err, const std::string& name) {
  if (err != ENOENT) return err;
  const size_t slash = name.rfind('/');
  if (slash == std::string::npos || slash == 0) return err;
  struct stat st;
  if (::stat(name.substr(0, slash).c_str(), &st) != 0) return ENOTDIR;
  return err;
}

}  // namespace

void open_read(InFile& f, const std::string& name) {
  close(f);
  f.name = name;
  int fd;
  do fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) fail(open_error(errno, name), kFileNotFound, "open of", name);
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    fail(EISDIR, kAccessDenied, "open of", name);
  }
  f.fd = fd;
  f.buf.assign(kFileBufferSize + 1, 0);
  f.pos = f.end = 0;
  f.base = 0;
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
  do n = ::read(f.fd, f.buf.data() + keep, f.buf.size() - keep);
  while (n < 0 && errno == EINTR);
  if (n < 0) fail(errno, kDiskReadError, "read from", f.name);
  if (n == 0) {
    f.eof = true;
    return false;
  }
  f.base += static_cast<int64_t>(f.end) - static_cast<int64_t>(keep);
  f.pos = keep;
  f.end = keep + static_cast<size_t>(n);
  return true;
}

uint8_t read_byte_slow(InFile& f) {
  if (f.fd < 0) runtime_error(kFileNotOpen, "read from " + f.name);
  if (!fill(f)) runtime_error(kDiskReadError, "read past the end of " + f.name);
  return f.buf[f.pos++];
}

void step_back(InFile& f) {
  if (f.pos == 0) runtime_error(kDiskReadError, "step back in " + f.name);
  --f.pos;
}

int64_t file_size(InFile& f) {
  struct stat st;
  if (f.fd < 0 || ::fstat(f.fd, &st) != 0) fail(f.fd < 0 ? EBADF : errno, kDiskReadError, "size of", f.name);
  return static_cast<int64_t>(st.st_size);
}

void close(InFile& f) {
  if (f.fd >= 0) ::close(f.fd);
  f.fd = -1;
  f.pos = f.end = 0;
  f.base = 0;
  f.eof = false;
  f.buf.clear();
  f.buf.shrink_to_fit();
}

void create(OutFile& f, const std::string& name) {
  close(f);
  f.name = name;
  int fd;
  do fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) fail(open_error(errno, name), kAccessDenied, "create of", name);
  f.fd = fd;
  f.buf.assign(kFileBufferSize, 0);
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

void close(OutFile& f) {
  if (f.fd < 0) return;
  try {
    flush(f);
  } catch (...) {
    ::close(f.fd);
    f.fd = -1;
    f.buf.clear();
    throw;
  }
  const int rc = ::close(f.fd);
  f.fd = -1;
  f.buf.clear();
  f.buf.shrink_to_fit();
  if (rc != 0 && errno != EINTR) fail(errno, kDiskWriteError, "close of", f.name);
}

}  // namespace platform
