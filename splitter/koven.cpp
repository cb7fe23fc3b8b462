#include "splitter/koven.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "splitter/help.h"
#include "sprite/run_frame.h"
#include "sprite/runtime_error.h"
#include "sprite/sprite_header.h"
#include "sprite/sprite_reader.h"
#include "platform/write_all.h"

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
  if (!platform::write_all(fd, s.BUFFER.get(), length)) {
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
    // After KOVEN999.COD no file name is left, so no progress line names
    // one; what follows is still read first, so that stray bytes give
    // their own error and only a real sprite the lack of names.
    if (!s.names_used_up) write_line(s.out, "...working on sprite " + s.DEST);
    if (outcome == sprite::HeaderOutcome::read_failure) {
      s.ERROR = ERR_FILEIO;
      break;
    }
    if (outcome == sprite::HeaderOutcome::not_a_sprite) {
      s.ERROR = ERR_NOSPRITE;
      break;
    }
    if (s.names_used_up) {
      // A 1001st sprite, unless the file ends inside it.
      s.ERROR = sprite::read_sprite_data(f, header, buffer) ? ERR_TOOMANYSPRITES : ERR_FILEIO;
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

int run_koven(int argc, const char* const* argv, int out_fd) {
  std::unique_ptr<SplitterState> state = sprite::allocate_run_state<SplitterState>(out_fd);
  if (!state) return platform::kHeapOverflow;
  SplitterState& s = *state;
  if (const platform::InfoRequest info = platform::info_request(argc, argv); info != platform::InfoRequest::None) {
    sprite::write_text(s.out, info_text(info));
    return sprite::finish_run(s.out, 0);
  }
  write_line(s.out, "");
  write_line(s.out, "KOVEN V1.1  -- Splits a spritelibrary into its *.COD-files");
  write_line(s.out, "             MOBRIX tools, Linux edition");
  write_line(s.out, "");
  if (argc != 2) {
    sprite::write_text(s.out, usage_text(s));
    return sprite::finish_run(s.out, 1);
  }
  s.ERROR = ERR_NONE;
  if (!sprite::allocate_sprite_buffer(s.BUFFER, s.out)) return platform::kHeapOverflow;
  std::uint32_t count = SPLITSPRITES(s, argv[1]);
  // A failure after the first sprite shows on standard output only in the
  // missing closing count; running out of file names always gets its error
  // line. The empty library's "No Error" line ends a complete run.
  if (count == 0 || s.ERROR == ERR_TOOMANYSPRITES) {
    if (s.ERROR == ERR_NONE)
      write_line(s.out, "*** Error: " + std::string(get_error_message(s.ERROR)));
    else
      sprite::write_error_line(s.out, get_error_message(s.ERROR));
  } else if (s.ERROR != ERR_NONE) {
    sprite::echo_error_line(s.out, get_error_message(s.ERROR));
  }
  // The exit code is the error's own code: 0 only after a complete run.
  return sprite::finish_run(s.out, s.ERROR);
}

}  // namespace splitter
