/*
 * Runs the dumper. It answers help and version options first and shows the usage text for a wrong
 * command line. Otherwise it opens the named file, lists its sprites one after another through
 * list_sprites and dump_sprite, and ends with the closing lines. DumperState carries the sprite
 * buffer, the error code, the names as shown and the sprite counter between these steps. A read or
 * format problem stops the walk, still gets the closing lines, then one error line, and becomes
 * the exit code; a failed write of standard output instead ends the run as a run-time error with
 * no further lines.
 */
#include "dumper/keldrix.h"

#include <unistd.h>

#include "dumper/help.h"
#include "dumper/listing.h"
#include "dumper/sprite_name.h"
#include "platform/cp437.h"
#include "sprite/run_frame.h"
#include "sprite/runtime_error.h"
#include "sprite/sprite_reader.h"

namespace dumper {

// These texts make the error line; help.cpp quotes three of them word for word, so edit both
// together.
std::string_view get_error_message(std::uint8_t code) {
  switch (code) {
    case ERR_NONE: return "No Error";
    case ERR_NOTENOUGHMEMORY: return "Not enough memory available on heap";
    case ERR_FILEIO: return "I/O-error with file";
    case ERR_NOSPRITE: return "No (or corrupted) sprite file";
    case ERR_FILENOTFOUND: return "File doesn't exist!";
    default: return "Unknown error";
  }
}

// Lines end in CR LF like the listing; the caller has already made the program name printable when
// output goes to a terminal.
std::string usage_text(std::string_view program) {
  const std::string prog(program);
  std::string t;
  auto line = [&t](const std::string& s) { t += s + "\r\n"; };
  line("");
  line("Vornak, V1.10  -- sprite dumper of the MOBRIX tools, Linux edition");
  line("Disassembles *.COD or *.LIB files into readable ASCII-text.");
  line("");
  line("Call Vornak in one of these forms:");
  line("");
  line(" " + prog + " sprite.ext     or");
  line(" " + prog + " sprite.ext >sprite.TXT");
  line("");
  line("The first form will list the sprite's contents to the screen, while the second");
  line("one will produce the ASCII-file sprite.TXT for further usage.");
  return t;
}

namespace {

// Walks the open file sprite by sprite and lists every sprite; sets ERROR
// when the walk stops early. False when standard output failed.
bool list_sprites(DumperState& s, int fd) {
  // Every read_sprite call reuses this one buffer, so dump_sprite must be done with a sprite
  // before the next one is read.
  std::uint8_t* buffer = s.BUFFER.get();
  sprite::SpriteHeader header;
  for (;;) {
    sprite::HeaderOutcome outcome = sprite::read_sprite(fd, buffer, header);
    // End of file at a sprite boundary is the normal end and leaves ERROR at ERR_NONE; an empty
    // file thus lists no sprite but still gets the closing lines and exit code 0.
    if (outcome == sprite::HeaderOutcome::end_of_file) break;
    if (outcome == sprite::HeaderOutcome::read_failure) {
      s.ERROR = ERR_FILEIO;
      break;
    }
    if (outcome == sprite::HeaderOutcome::not_a_sprite) {
      s.ERROR = ERR_NOSPRITE;
      break;
    }
    // SPRITENUMBER 0 makes dump_sprite write the opening lines, which is why it is reset to 0 just
    // before the walk.
    dump_sprite(s.out, buffer, s.SPRITENUMBER, s.SHOWN_FILENAME, s.SHOWN_BASENAME);
    // A failed write stops at once and is reported by the caller as a run-time error, not through
    // ERROR.
    if (s.out.failed) return false;
    ++s.SPRITENUMBER;
  }
  return true;
}

}  // namespace

int run_keldrix(int argc, const char* const* argv, int out_fd) {
  // The LineOutput inside the state is the only way to out_fd, so nothing can be written before
  // this allocation succeeds.
  std::unique_ptr<DumperState> state = sprite::allocate_run_state<DumperState>(out_fd);
  if (!state) return platform::kHeapOverflow;
  DumperState& s = *state;
  // Help and version are answered before the sprite buffer is allocated, so they do not need that
  // memory.
  if (const platform::InfoRequest info = platform::info_request(argc, argv); info != platform::InfoRequest::None) {
    sprite::write_text(s.out, info_text(info));
    return sprite::finish_run(s.out, 0);
  }
  if (!sprite::allocate_sprite_buffer(s.BUFFER, s.out)) return platform::kHeapOverflow;
  s.ERROR = ERR_NONE;
  if (argc >= 2) s.FILENAME = argv[1];
  // Into a file the names go as typed; on a terminal without controls.
  const bool to_terminal = ::isatty(out_fd) == 1;
  const platform::Charset charset = platform::locale_charset();
  auto shown = [&](std::string_view name) {
    return to_terminal ? platform::locale_text_for_terminal(name, charset) : std::string(name);
  };

  // Exactly one parameter is required; argv[0] is checked for argc 0 or a null pointer before it
  // names the program in the usage text.
  if (argc != 2 || s.FILENAME == "/?" || s.FILENAME == "-?") {
    sprite::write_text(s.out, usage_text(shown(argc >= 1 && argv[0] ? argv[0] : "")));
    return sprite::finish_run(s.out, 0);
  }

  s.BASENAME = sprite_basename(s.FILENAME);
  s.SHOWN_FILENAME = shown(s.FILENAME);
  s.SHOWN_BASENAME = shown(s.BASENAME);
  // An empty name is never opened and counts as a missing file, exit code 99.
  int fd = s.FILENAME.empty() ? -1 : sprite::open_sprite_file(s.FILENAME.c_str());
  if (fd < 0) {
    s.ERROR = ERR_FILENOTFOUND;
  } else {
    s.SPRITENUMBER = 0;
    bool written = list_sprites(s, fd);
    ::close(fd);
    // After a failed write neither the closing lines nor an error line are attempted.
    if (!written)
      return sprite::report_runtime_error(platform::kDiskWriteError, "write of standard output");
    write_closing_lines(s.out);
  }
  // The exit code is the error's own code: 0 only after a complete listing.
  if (s.ERROR != ERR_NONE) sprite::write_error_line(s.out, get_error_message(s.ERROR));
  return sprite::finish_run(s.out, s.ERROR);
}

}  // namespace dumper
