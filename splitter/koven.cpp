#include "splitter/koven.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include "splitter/help.h"
#include "sprite/runtime_error.h"
#include "sprite/sprite_header.h"
#include "sprite/sprite_reader.h"

namespace splitter {

using sprite::write_line;

std::string_view get_error_message(std::uint8_t code) {
  switch (code) {
    case ERR_NONE: return "No Error";
    case ERR_NOTENOUGHMEMORY: return "Not enough memory available on heap";
    case ERR_FILEIO: return "I/O-error with file";
    case ERR_NOSPRITE: return "No (or corrupted) Sprite file";
    case ERR_DISKFULL: return "Fileerror: Disk full";
    case ERR_TOOMANYSPRITES: return "More than 1000 sprites, KOVEN999.COD was the last file name";
    default: return "Unknown error";
  }
}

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

std::uint32_t largest_block(const SplitterState& s) { return s.buffer_size; }

bool fits_in_memory(std::uint32_t sprite_length, std::uint32_t largest) {
  return static_cast<std::uint64_t>(sprite_length) <= static_cast<std::uint64_t>(largest) + 15;
}

namespace {

// True when name is an existing file that is the library itself (a link
// to it included): writing it would destroy the library.
bool is_the_library(const std::string& name, const struct stat& library) {
  struct stat st {};
  return ::stat(name.c_str(), &st) == 0 && st.st_dev == library.st_dev && st.st_ino == library.st_ino;
}

// Writes the sprite to DEST; sets ERROR and returns false on failure.
bool write_sprite_file(SplitterState& s, std::uint32_t length, const struct stat& library) {
  if (is_the_library(s.DEST, library)) {
    s.ERROR = ERR_FILEIO;
    return false;
  }
  int fd = ::open(s.DEST.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    s.ERROR = ERR_FILEIO;
    return false;
  }
  std::uint32_t stored = 0;
  while (stored < length) {
    ssize_t n = ::write(fd, s.BUFFER.get() + stored, length - stored);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    stored += static_cast<std::uint32_t>(n);
  }
  if (stored != length) {
    // The file keeps what was stored.
    ::close(fd);
    s.ERROR = ERR_DISKFULL;
    return false;
  }
  if (::close(fd) != 0) {
    s.ERROR = ERR_FILEIO;
    return false;
  }
  return true;
}

}  // namespace

std::uint32_t SPLITSPRITES(SplitterState& s, const char* name) {
  std::uint32_t count = 0;
  int f = sprite::open_sprite_file(name);
  if (f < 0) {
    s.ERROR = ERR_FILEIO;
    return 0;
  }
  struct stat library {};
  ::fstat(f, &library);
  std::uint8_t* buffer = s.BUFFER.get();
  sprite::SpriteHeader header;
  for (;;) {
    sprite::HeaderOutcome outcome = sprite::read_header(f, buffer, header);
    if (outcome == sprite::HeaderOutcome::end_of_file) {
      write_line(s.out, "Done, extracted " + std::to_string(count) + " sprites");
      break;
    }
    if (s.names_used_up) {
      s.ERROR = ERR_TOOMANYSPRITES;
      break;
    }
    write_line(s.out, "...working on sprite " + s.DEST);
    if (outcome == sprite::HeaderOutcome::read_failure) {
      s.ERROR = ERR_FILEIO;
      break;
    }
    if (outcome == sprite::HeaderOutcome::not_a_sprite) {
      s.ERROR = ERR_NOSPRITE;
      break;
    }
    if (!fits_in_memory(header.SPRITELENGTH, largest_block(s))) {
      s.ERROR = ERR_NOTENOUGHMEMORY;
      break;
    }
    if (!sprite::read_sprite_data(f, header, buffer)) {
      s.ERROR = ERR_FILEIO;
      break;
    }
    if (!write_sprite_file(s, header.SPRITELENGTH, library)) break;
    ++count;
    advance_dest(s);
  }
  ::close(f);
  return count;
}

std::string usage_text(const SplitterState& s) {
  std::string t;
  auto line = [&t](const std::string& text) { t += text + "\r\n"; };
  line("*** Wrong parameters!");
  line("Call KOVEN with the name of your spritelibrary to split, e.g.:");
  line("");
  line("  KOVEN c:\\sprites\\my_files.LIB");
  line("");
  line("KOVEN will create the *.COD-files in the current directory,");
  line("starting with the name " + s.DEST + " and using increasing numbers.");
  return t;
}

namespace {

int finish(SplitterState& s, int code) {
  if (!sprite::flush_output(s.out))
    return sprite::report_runtime_error(platform::kDiskWriteError, "write of standard output");
  return code;
}

}  // namespace

int run_koven(int argc, const char* const* argv, int out_fd) {
  // The state holds the 64 KB output buffer: keep it off the stack.
  std::unique_ptr<SplitterState> state(new (std::nothrow) SplitterState);
  if (!state) return sprite::report_runtime_error(platform::kHeapOverflow, "allocation of the sprite buffer");
  SplitterState& s = *state;
  s.out.fd = out_fd;
  if (const platform::InfoRequest info = platform::info_request(argc, argv); info != platform::InfoRequest::None) {
    sprite::write_text(s.out, info_text(info));
    return finish(s, 0);
  }
  write_line(s.out, "");
  write_line(s.out, "KOVEN V1.1  -- Splits a spritelibrary into its *.COD-files");
  write_line(s.out, "             MOBRIX tools, Linux edition");
  write_line(s.out, "");
  if (argc != 2) {
    sprite::write_text(s.out, usage_text(s));
    return finish(s, 1);
  }
  s.ERROR = ERR_NONE;
  s.BUFFER.reset(new (std::nothrow) std::uint8_t[sprite::SPRITE_BUFFER_SIZE]);
  if (!s.BUFFER) {
    sprite::flush_output(s.out);
    return sprite::report_runtime_error(platform::kHeapOverflow, "allocation of the sprite buffer");
  }
  s.buffer_size = sprite::SPRITE_BUFFER_SIZE;
  std::uint32_t count = SPLITSPRITES(s, argv[1]);
  // A failure after the first sprite shows only in the missing closing
  // count; running out of file names always gets its error line.
  if (count == 0 || s.ERROR == ERR_TOOMANYSPRITES)
    write_line(s.out, "*** Error: " + std::string(get_error_message(s.ERROR)));
  return finish(s, 0);
}

}  // namespace splitter
