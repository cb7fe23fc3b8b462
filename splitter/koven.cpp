/*
 * Drives the splitter. run_koven sets up the run state, answers help and version requests, prints
 * the banner, checks for exactly one parameter, allocates the sprite buffer and calls
 * SPLITSPRITES, then reports the outcome and exits with s.ERROR. SPLITSPRITES hands a regular file
 * to split_regular_file. It reads any other file as a stream, one header and sprite at a time:
 * take_read decides after each read whether to go on, write_sprite_file stores the sprite under
 * s.DEST, and advance_dest steps the name.
 */
#include "splitter/koven.h"

#include <sys/stat.h>
#include <unistd.h>

#include "splitter/help.h"
#include "splitter/parallel_split.h"
#include "splitter/split_steps.h"
#include "sprite/run_frame.h"
#include "sprite/runtime_error.h"
#include "sprite/sprite_header.h"
#include "sprite/sprite_reader.h"

namespace splitter {

using sprite::write_line;

// Turns the ERR_ codes kept in SplitterState::ERROR into the texts that follow "*** Error: ".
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

namespace {

// whole is only computed after a complete header, and take_read checks outcome before it looks at
// whole.
SpriteRead read_next(int f, std::uint8_t* buffer) {
  SpriteRead r;
  r.outcome = sprite::read_header(f, buffer, r.header);
  r.whole = r.outcome == sprite::HeaderOutcome::header && sprite::read_sprite_data(f, r.header, buffer);
  return r;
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
  // The two-thread splitter gives the same lines, files and error as the stream loop below, and
  // s.writers chooses its thread count.
  if (S_ISREG(library.st_mode)) {
    count = split_regular_file(s, f, library, s.writers);
    ::close(f);
    return count;
  }
  // Any other file is read as a stream: one sprite after the other.
  std::uint8_t* buffer = s.BUFFER.get();
  // Each pass shows the progress line for s.DEST through take_read, then writes the sprite. count
  // grows only after a complete write, so a failure leaves count at the files written before it.
  for (;;) {
    const SpriteRead r = read_next(f, buffer);
    if (!take_read(s, r, count)) break;
    const std::uint8_t error = write_sprite_file(s.DEST, buffer, r.header.SPRITELENGTH, library);
    if (error != ERR_NONE) {
      s.ERROR = error;
      break;
    }
    ++count;
    // advance_dest stays after the write so that the next progress line names the next file. After
    // KOVEN999.COD it sets names_used_up instead, and the next whole sprite ends in
    // ERR_TOOMANYSPRITES.
    advance_dest(s);
  }
  ::close(f);
  return count;
}

std::string usage_text(const SplitterState& s) {
  std::string t;
  // Each usage line ends in CR LF.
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
    // A count of 0 with no error means an empty library. That run prints "*** Error: No Error" and
    // exits with 0.
    if (s.ERROR == ERR_NONE)
      write_line(s.out, "*** Error: " + std::string(get_error_message(s.ERROR)));
    else
      sprite::write_error_line(s.out, get_error_message(s.ERROR));
  } else if (s.ERROR != ERR_NONE) {
    // Here at least one file was written, so take_read printed no Done line. The error goes
    // through echo_error_line, and the closing count is left out.
    sprite::echo_error_line(s.out, get_error_message(s.ERROR));
  }
  // The exit code is the error's own code: 0 only after a complete run.
  return sprite::finish_run(s.out, s.ERROR);
}

}  // namespace splitter
