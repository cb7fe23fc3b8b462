/*
 * Reads a sprite in two steps: the KOPF header, then the remaining SPRITELENGTH - KOPF bytes. The
 * steps use read at the current position, or pread when at is 0 or more. read_fully absorbs short
 * reads and EINTR, and read_sprite chains both steps.
 */
#include "sprite/sprite_reader.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Under the address sanitizer the part of the buffer behind the sprite is
// marked unusable while the sprite is handed over, so that a read past
// the sprite's own bytes is caught even though it stays inside the buffer.
#if defined(__SANITIZE_ADDRESS__)
#define SPRITE_CHECK_READS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SPRITE_CHECK_READS 1
#endif
#endif
#ifdef SPRITE_CHECK_READS
#include <sanitizer/asan_interface.h>
#define SPRITE_LIMIT_READS(buffer, length) \
  ASAN_POISON_MEMORY_REGION((buffer) + (length), SPRITE_BUFFER_SIZE - (length))
#define SPRITE_FREE_READS(buffer) ASAN_UNPOISON_MEMORY_REGION((buffer), SPRITE_BUFFER_SIZE)
#else
#define SPRITE_LIMIT_READS(buffer, length) ((void)0)
#define SPRITE_FREE_READS(buffer) ((void)0)
#endif

namespace sprite {

int open_sprite_file(const char* name) {
  int fd = ::open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    // Set after close so that close cannot overwrite it; an fstat failure is reported as EISDIR as
    // well.
    errno = EISDIR;
    return -1;
  }
  return fd;
}

long read_fully(int fd, std::uint8_t* to, std::uint32_t count, off_t at) {
  std::uint32_t got = 0;
  while (got < count) {
    ssize_t n = at < 0 ? ::read(fd, to + got, count - got) : ::pread(fd, to + got, count - got, at + got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    got += static_cast<std::uint32_t>(n);
  }
  return got;
}

HeaderOutcome read_header(int fd, std::uint8_t* buffer, SpriteHeader& header, off_t at) {
  long n = read_fully(fd, buffer, KOPF, at);
  // Zero bytes means the library ended between sprites. A result of 1 to 49 bytes is a truncated
  // header and counts as a read failure, as does -1.
  if (n == 0) return HeaderOutcome::end_of_file;
  if (n != static_cast<long>(KOPF)) return HeaderOutcome::read_failure;
  header = decode_header(buffer);
  return is_sprite(header) ? HeaderOutcome::header : HeaderOutcome::not_a_sprite;
}

bool read_sprite_data(int fd, const SpriteHeader& header, std::uint8_t* buffer, off_t at) {
  // With a header that passed is_sprite, SPRITELENGTH >= KOPF keeps this from wrapping; for
  // example, a length of 50 gives a rest of 0 and no read.
  std::uint32_t rest = header.SPRITELENGTH - KOPF;
  if (rest == 0) return true;
  return read_fully(fd, buffer + KOPF, rest, at < 0 ? at : at + KOPF) == static_cast<long>(rest);
}

HeaderOutcome read_sprite(int fd, std::uint8_t* buffer, SpriteHeader& header) {
  // The whole buffer is unpoisoned first, because the previous sprite's limit would otherwise
  // fault the new, possibly longer read.
  SPRITE_FREE_READS(buffer);
  HeaderOutcome outcome = read_header(fd, buffer, header);
  if (outcome == HeaderOutcome::header && !read_sprite_data(fd, header, buffer)) return HeaderOutcome::read_failure;
  if (outcome == HeaderOutcome::header) SPRITE_LIMIT_READS(buffer, header.SPRITELENGTH);
  return outcome;
}

}  // namespace sprite
