// The console: the screen model and the three ways of showing it, and the
// keyboard (raw keys from a terminal, or batch input by lines).
#include "platform/console.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/exit.h"
#include "platform/terminal.h"
#include "platform/transcript.h"

namespace platform {

namespace {

// con_put checks this after each transcript character, so a long stretch of output between flushes
// is written out in pieces of about this size instead of piling up in memory.
constexpr size_t kOutLimit = 64 * 1024;  // write the transcript out beyond this

// The transcript is written only when there is a transcript descriptor and neither progress output
// nor a line being edited is under way; in Terminal mode without the /dev/tty arrangement,
// transcript_fd stays -1 and this is always false.
bool transcript_on(const Console& con) { return con.transcript_fd >= 0 && !con.progress && !con.editing; }
// Before the first con_clear, Terminal mode sends output straight on as a stream; afterwards only
// the model is drawn, at flush points.
bool stream_on(const Console& con) { return con.mode == ConsoleMode::Terminal && !con.term.screen_mode; }

// input_eof is set before the flush, so con_input_ended is true for whoever catches the exit, and
// the screen shows everything written before the throw.
[[noreturn]] void end_of_input(Console& con) {
  con.input_eof = true;
  con_flush(con);
  throw end_of_input_exit(con);
}

// Batch input: the next line without its line end, or false at the end.
bool next_line(Console& con, std::string& line) {
  // Memory mode already holds all its answers in con.input; the other modes read more from in_fd.
  if (con.mode != ConsoleMode::Memory) {
    // Read until a whole line is there (or the input ends).
    while (!con.input_eof && con.input.find('\n', con.input_pos) == std::string::npos) {
      // Consumed lines are dropped before each read, so the buffer holds only unread input.
      if (con.input_pos > 0) {
        con.input.erase(0, con.input_pos);
        con.input_pos = 0;
      }
      char buf[4096];
      const ssize_t n = ::read(con.in_fd, buf, sizeof buf);
      if (n > 0) {
        con.input.append(buf, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        con.input_eof = true;
      }
    }
  }
  if (con.input_pos >= con.input.size()) return false;
  size_t end = con.input.find('\n', con.input_pos);
  // A last line without '\n' still counts: for remaining input "ab", end is npos, next is 2 and
  // the line is "ab".
  const size_t next = end == std::string::npos ? con.input.size() : end + 1;
  if (end == std::string::npos) end = con.input.size();
  std::string_view raw(con.input.data() + con.input_pos, end - con.input_pos);
  // Removing one trailing CR makes CRLF and LF input give the same line.
  if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
  if (con.mode == ConsoleMode::Memory) {
    line = std::string(raw);
  } else {
    // Memory input is used as it stands; file or pipe input is in the locale's character set and
    // is converted.
    line = con.lines_utf8 ? locale_to_utf8(raw, con.charset) : locale_to_cp437(raw, con.charset);
  }
  con.input_pos = next;
  return true;
}

}  // namespace

void console_open(Console& con, const ConsoleOptions& options) {
  con.in_fd = options.in_fd;
  con.out_fd = options.out_fd;
  con.mode = options.mode;
  con.transcript_fd = -1;
  con.term = {};
  if (options.detect) {
    // The console belongs to the terminal the user sits at: with the
    // keyboard a terminal and the output elsewhere, the screen is drawn on
    // /dev/tty and the output receives the transcript.
    int tty = -1;
    // If /dev/tty cannot be opened, the choice falls back to whether out_fd is a usable terminal.
    if (::isatty(options.in_fd) == 1 && ::isatty(options.out_fd) != 1 && terminal_type_usable()) {
      tty = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    }
    if (tty >= 0) {
      con.in_fd = tty;
      con.out_fd = tty;
      con.term.own_tty = true;
      con.mode = ConsoleMode::Terminal;
      con.transcript_fd = options.out_fd;
    } else {
      con.mode = terminal_usable(options.out_fd) ? ConsoleMode::Terminal : ConsoleMode::Transcript;
    }
  }
  // With /dev/tty opened above, transcript_fd is already the original output; here Transcript mode
  // writes its transcript to out_fd itself.
  if (con.mode == ConsoleMode::Transcript) con.transcript_fd = con.out_fd;
  // Memory mode ignores the locale and uses UTF-8.
  con.charset = con.mode == ConsoleMode::Memory ? Charset::Utf8 : locale_charset();
  con.input = con.mode == ConsoleMode::Memory ? options.input : std::string();
  con.input_pos = 0;
  con.input_eof = false;
  // Keys are read raw only when in_fd is a terminal; otherwise each key is the first character of
  // a batch line.
  con.key_tty = con.mode != ConsoleMode::Memory && ::isatty(con.in_fd) == 1;
  con.eof_key = -1;
  struct termios tio {};
  // eof_key stays -1 when the terminal attributes cannot be read or the end-of-input character is
  // disabled.
  if (con.key_tty && ::tcgetattr(con.in_fd, &tio) == 0 && tio.c_cc[VEOF] != _POSIX_VDISABLE) {
    con.eof_key = tio.c_cc[VEOF];
  }
  con.pending_scan = -1;
  con.progress = false;
  con.keybuf.clear();
  con.out.clear();
  con.transcript = {};
  con.editing = false;
  con.history.clear();
  con.key_char = 0;
  con.last_draw_ns = 0;
  con.end_of_input = options.end_of_input;
  con.max_line_length = options.max_line_length;
  con.lines_utf8 = options.lines_utf8;
  screen_reset(con.screen, Screen::max_height);
  // terminal_open runs only in Terminal mode, keyboard_open in every mode.
  if (con.mode == ConsoleMode::Terminal) terminal_open(con);
  keyboard_open(con);
}

void console_close(Console& con) {
  if (con.mode == ConsoleMode::Memory) return;
  if (con.transcript_fd >= 0) {
    // The unfinished transcript line is completed before the buffered bytes are written out.
    transcript_finish(con);
    transcript_write_out(con);
  }
  if (con.mode == ConsoleMode::Terminal) terminal_close(con);
  keyboard_close(con);
  // in_fd and out_fd are the same /dev/tty descriptor, so it is closed once; clearing own_tty
  // makes a second call skip this.
  if (con.term.own_tty && con.in_fd >= 0) {
    ::close(con.in_fd);
    con.in_fd = -1;
    con.out_fd = -1;
    con.term.own_tty = false;
  }
}

void con_clear(Console& con) {
  if (transcript_on(con)) transcript_clear(con);
  // The first clear switches the terminal from stream output to drawing the model.
  if (con.mode == ConsoleMode::Terminal && !con.term.screen_mode) terminal_enter_screen_mode(con);
  screen_clear(con.screen);
}

void con_clear_eol(Console& con) {
  if (transcript_on(con)) transcript_clear_eol(con);
  if (stream_on(con)) terminal_stream_clear_eol(con);
  screen_clear_eol(con.screen);
}

int con_col(const Console& con) { return con.screen.col; }
int con_line(const Console& con) { return con.screen.line; }

void con_goto(Console& con, int col, int line) {
  col = std::clamp(col, 1, Screen::width);
  line = std::clamp(line, 1, con.screen.height);
  if (transcript_on(con)) transcript_goto(con, col, line);
  if (stream_on(con)) terminal_stream_goto(con, col, line);
  screen_goto(con.screen, col, line);
}

void con_put(Console& con, uint8_t c) {
  if (transcript_on(con)) {
    transcript_put(con, c);
    if (con.transcript.out.size() >= kOutLimit) transcript_write_out(con);
  }
  if (con.mode == ConsoleMode::Terminal) {
    if (!con.term.screen_mode) {
      terminal_stream_put(con, c);
    } else if (c == 7) {
      con.term.bell = true;
    }
  }
  screen_put(con.screen, c);
}

void con_put_wide(Console& con, char32_t ch) {
  // next_wide is set for this one put only, so the cell gets '?' and also remembers ch; resetting
  // it keeps later puts plain.
  con.screen.next_wide = ch;
  con_put(con, '?');
  con.screen.next_wide = 0;
}

void con_put_char(Console& con, char32_t ch) {
  const int code = unicode_to_cp437_exact(ch);
  if (code >= 0) {
    con_put(con, static_cast<uint8_t>(code));
  } else {
    con_put_wide(con, ch);
  }
}

void con_put_still(Console& con, char32_t ch) {
  // The still character bypasses con_put, so neither the transcript nor the stream sees it; only a
  // drawn model shows it, hence screen mode.
  if (con.mode == ConsoleMode::Terminal && !con.term.screen_mode) terminal_enter_screen_mode(con);
  const int code = unicode_to_cp437_exact(ch);
  con.screen.next_wide = code >= 0 ? 0 : ch;
  screen_put_still(con.screen, static_cast<uint8_t>(code >= 0 ? code : '?'));
  con.screen.next_wide = 0;
}

void con_write(Console& con, std::string_view text) {
  for (char c : text) con_put(con, static_cast<uint8_t>(c));
}

void con_writeln(Console& con, std::string_view text) {
  con_write(con, text);
  // CR returns to column 1, then LF moves down a line.
  con_put(con, 13);
  con_put(con, 10);
}

void con_write_number(Console& con, long value, int width) {
  std::string digits = std::to_string(value);
  // width only pads: 42 with width 5 gives "   42", while 12345 with width 3 is written whole.
  if (static_cast<int>(digits.size()) < width) {
    digits.insert(0, static_cast<size_t>(width) - digits.size(), ' ');
  }
  con_write(con, digits);
}

void con_high(Console& con) { con.screen.bright = true; }
void con_normal(Console& con) { con.screen.bright = false; }

void con_progress(Console& con, bool on) { con.progress = on; }

void con_tick(Console& con) {
  // Other modes have nothing to draw early; they write at con_flush.
  if (con.mode == ConsoleMode::Terminal) terminal_tick(con);
}

void con_flush(Console& con) {
  switch (con.mode) {
    case ConsoleMode::Memory:
      return;
    case ConsoleMode::Transcript:
      // The unfinished line is sent too, so a prompt is visible before the answer is read.
      transcript_send_partial(con);
      transcript_write_out(con);
      return;
    case ConsoleMode::Terminal:
      // The transcript beside the terminal is a log: whole lines only.
      if (con.transcript_fd >= 0) transcript_write_out(con);
      terminal_draw(con);
      return;
  }
}

int con_read_key(Console& con) {
  // After a function key returned 0, its scan code comes from here without reading another key.
  if (con.pending_scan >= 0) {
    const int scan = con.pending_scan;
    con.pending_scan = -1;
    return scan;
  }
  if (con.key_tty) {
    // Raw mode before the drawing: a key typed once the screen shows the
    // prompt is never echoed by the terminal itself.
    RawKeyboard raw(con);
    con_flush(con);
    return terminal_read_key(con);
  }
  con_flush(con);
  std::string line;
  if (!next_line(con, line)) end_of_input(con);
  // An empty batch line answers as Enter (13).
  if (line.empty()) {
    con.key_char = 13;
    return 13;
  }
  // The line's first character (UTF-8 in a console whose lines are).
  char32_t ch = 0;
  size_t pos = 0;
  // Without lines_utf8 the first byte is already code page 437 and is returned as the key; with it
  // the first UTF-8 character is mapped back, giving '?' when malformed or without a code.
  if (!con.lines_utf8) {
    ch = cp437_to_unicode(static_cast<uint8_t>(line[0]));
  } else if (!decode_utf8(line, pos, ch)) {
    ch = U'?';
  }
  con.key_char = ch;
  if (!con.lines_utf8) return static_cast<uint8_t>(line[0]);
  const int code = unicode_to_cp437(ch);
  return code < 0 ? '?' : code;
}

std::optional<int> con_read_key_or_end(Console& con) {
  try {
    return con_read_key(con);
  } catch (const ProgramExit& exit) {
    // Only the end-of-input exit becomes an empty result; any other ProgramExit propagates.
    if (!exit.end_of_input) throw;
    return std::nullopt;
  }
}

void con_discard_keys(Console& con) {
  con.pending_scan = -1;
  // Batch input keeps its lines; only a terminal's waiting keys are dropped.
  if (con.key_tty) terminal_discard_keys(con);
}

std::string con_next_batch_line(Console& con) {
  // Flushing first shows the prompt before the line is taken.
  con_flush(con);
  std::string line;
  if (!next_line(con, line)) end_of_input(con);
  return line;
}

Screen con_snapshot(const Console& con) { return con.screen; }

void con_restore(Console& con, const Screen& screen) {
  // A restored model can only appear by drawing, so the terminal leaves stream mode here.
  if (con.mode == ConsoleMode::Terminal && !con.term.screen_mode) terminal_enter_screen_mode(con);
  con.screen = screen;
}

bool con_input_ended(const Console& con) { return con.input_eof; }

Charset con_charset(const Console& con) { return con.charset; }
bool con_lines_utf8(const Console& con) { return con.lines_utf8; }
bool con_draws_terminal(const Console& con) { return con.mode == ConsoleMode::Terminal; }

}  // namespace platform
