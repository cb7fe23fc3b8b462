#include "sprite/sprite_reader.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sprite {

int open_sprite_file(const char* name) {
  int fd = ::open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    errno = EISDIR;
    return -1;
  }
  return fd;
}

long read_fully(int fd, std::uint8_t* to, std::uint32_t count) {
  std::uint32_t got = 0;
  while (got < count) {
    ssize_t n = ::read(fd, to + got, count - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    got += static_cast<std::uint32_t>(n);
  }
  return got;
}

HeaderOutcome read_header(int fd, std::uint8_t* buffer, SpriteHeader& header) {
  long n = read_fully(fd, buffer, KOPF);
  if (n == 0) return HeaderOutcome::end_of_file;
  if (n != static_cast<long>(KOPF)) return HeaderOutcome::read_failure;
  header = decode_header(buffer);
  return is_sprite(header) ? HeaderOutcome::header : HeaderOutcome::not_a_sprite;
}

bool read_sprite_data(int fd, const SpriteHeader& header, std::uint8_t* buffer) {
  std::uint32_t rest = header.SPRITELENGTH - KOPF;
  if (rest == 0) return true;
  return read_fully(fd, buffer + KOPF, rest) == static_cast<long>(rest);
}

HeaderOutcome read_sprite(int fd, std::uint8_t* buffer, SpriteHeader& header) {
  HeaderOutcome outcome = read_header(fd, buffer, header);
  if (outcome == HeaderOutcome::header && !read_sprite_data(fd, header, buffer)) return HeaderOutcome::read_failure;
  return outcome;
}

}  // namespace sprite
