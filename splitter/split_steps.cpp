#include "splitter/split_steps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/write_all.h"

namespace splitter {

using sprite::write_line;

bool UPDATE(char& ch) {
  if (ch == '9')
    ch = '0';
  else
    ch = static_cast<char>(ch + 1);
  return ch == '0';
}

void advance_dest(SplitterState& s) {
  if (s.DEST.compare(5, 3, "999") == 0) {
    s.names_used_up = true;
    return;
  }
  if (UPDATE(s.DEST[7]) && UPDATE(s.DEST[6])) UPDATE(s.DEST[5]);
}

namespace {

// True when name is an existing file that is the library itself (a link
// to it included): writing it would destroy the library.
bool is_the_library(const std::string& name, const struct stat& library) {
  struct stat st {};
  return ::stat(name.c_str(), &st) == 0 && st.st_dev == library.st_dev && st.st_ino == library.st_ino;
}

}  // namespace

bool take_read(SplitterState& s, const SpriteRead& r, std::uint32_t count) {
  if (r.outcome == sprite::HeaderOutcome::end_of_file) {
    write_line(s.out, "Done, extracted " + std::to_string(count) + " sprites");
    return false;
  }
  // After KOVEN999.COD no file name is left, so no progress line names
  // one; what follows is still read first, so that stray bytes give
  // their own error and only a real sprite the lack of names.
  if (!s.names_used_up) write_line(s.out, "...working on sprite " + s.DEST);
  if (r.outcome == sprite::HeaderOutcome::read_failure) {
    s.ERROR = ERR_FILEIO;
    return false;
  }
  if (r.outcome == sprite::HeaderOutcome::not_a_sprite) {
    s.ERROR = ERR_NOSPRITE;
    return false;
  }
  if (s.names_used_up) {
    // A 1001st sprite, unless the file ends inside it.
    s.ERROR = r.whole ? ERR_TOOMANYSPRITES : ERR_FILEIO;
    return false;
  }
  if (!r.whole) {
    s.ERROR = ERR_FILEIO;
    return false;
  }
  return true;
}

std::uint8_t write_sprite_file(const std::string& dest, const std::uint8_t* bytes, std::uint32_t length,
                               const struct stat& library) {
  if (is_the_library(dest, library)) return ERR_FILEIO;
  int fd = ::open(dest.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return ERR_FILEIO;
  if (!platform::write_all(fd, bytes, length)) {
    // The file keeps what was stored.
    ::close(fd);
    return ERR_DISKFULL;
  }
  if (::close(fd) != 0) return ERR_FILEIO;
  return ERR_NONE;
}

std::string dest_name(std::uint32_t k) {
  std::string name = FIRST_DEST;
  name[5] = static_cast<char>('0' + k / 100 % 10);
  name[6] = static_cast<char>('0' + k / 10 % 10);
  name[7] = static_cast<char>('0' + k % 10);
  return name;
}

}  // namespace splitter
