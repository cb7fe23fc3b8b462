// The console: the screen model and the three ways of showing it, and the
// keyboard (raw keys from a terminal, or batch input by lines).
#include "platform/console.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/exit.h"
#include "platform/line_editor.h"
#include "platform/terminal.h"
#include "platform/transcript.h"

namespace platform {

namespace {

constexpr size_t kOutLimit = 64 * 1024;  // write the transcript out beyond this

bool transcript_on(const Console& con) { return con.transcript_fd >= 0 && !con.progress && !con.editing; }
bool stream_on(const Console& con) { return con.mode == ConsoleMode::Terminal && !con.term.screen_mode; }

[[noreturn]] void end_of_input(Console& con) {
  con.input_eof = true;
  con_flush(con);
  throw end_of_input_exit(con);
}

// Batch input: the next line without its line end, or false at the end.
bool next_line(Console& con, std::string& line) {
  if (con.mode != ConsoleMode::Memory) {
    // Read until a whole line is there (or the input ends).
    while (!con.input_eof && con.input.find('\n', con.input_pos) == std::string::npos) {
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
  const size_t next = end == std::string::npos ? con.input.size() : end + 1;
  if (end == std::string::npos) end = con.input.size();
  std::string_view raw(con.input.data() + con.input_pos, end - con.input_pos);
  if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
  if (con.mode == ConsoleMode::Memory) {
    line = std::string(raw);
  } else {
    line = con.lines_utf8 ? locale_to_utf8(raw, con.charset) : locale_to_cp437(raw, con.charset);
  }
  con.input_pos = next;
  return true;
}

// The line editor on a terminal without escape sequences (the transcript
// is what the user sees): printable keys, Backspace, Enter.
std::string edit_line_plain(Console& con) {
  RawKeyboard raw(con);
  std::string line;
  for (;;) {
    const int key = con_read_key(con);
    if (key == 0) {
      con_read_key(con);  // the scan code of a function or cursor key: ignored
      continue;
    }
    if (key == 13) break;
    if (key == 8) {
      if (line.empty()) continue;
      line.pop_back();
      // Blank the character before the cursor, also across a wrap.
      int col = con.screen.col - 1;
      int row = con.screen.line;
      if (col < 1) {
        col = Screen::width;
        row = std::max(1, row - 1);
      }
      con_goto(con, col, row);
      con_put(con, ' ');
      con_goto(con, col, row);
      continue;
    }
    if ((key < 32 && key != 9) || key == 127) continue;  // other control keys
    if (line.size() >= con.max_line_length) {
      con_put(con, 7);
      continue;
    }
    line.push_back(static_cast<char>(key));
    con_put(con, static_cast<uint8_t>(key));
  }
  con_writeln(con);
  return line;
}

// Where the edited text begins on the screen, as a linear position: line
// (may lie above the screen once it has scrolled) and column, and the
// screen's scroll count then.
struct Anchor {
  long line = 1;
  int col = 1;
  long scrolled = 0;
};


// The linear screen position of character i of the text.
void position_of(const Console& con, const Anchor& a, size_t i, long& line, int& col) {
  const long offset = a.col - 1 + static_cast<long>(i);
  line = a.line - (con.screen.scrolled - a.scrolled) + offset / Screen::width;
  col = static_cast<int>(offset % Screen::width) + 1;
}

Anchor anchor_before_cursor(const Console& con, size_t length) {
  const long linear = static_cast<long>(con.screen.line - 1) * Screen::width + (con.screen.col - 1) -
                      static_cast<long>(length);
  // Floor division: a start above the screen has a line of 0 or less.
  const long row = linear >= 0 ? linear / Screen::width : -((-linear + Screen::width - 1) / Screen::width);
  return {row + 1, static_cast<int>(linear - row * Screen::width) + 1, con.screen.scrolled};
}

void place(Console& con, const Anchor& a, size_t i) {
  long line = 0;
  int col = 1;
  position_of(con, a, i, line, col);
  // A cursor above the screen (in a line longer than the screen) shows on
  // the first line.
  con_goto(con, col, static_cast<int>(std::clamp(line, 1L, static_cast<long>(Screen::max_height))));
}

// Writes the text from character `from` on and blanks what is left of the
// old text beyond its new end.
void render(Console& con, const Anchor& a, const std::string& text, size_t from, size_t old_length) {
  long line = 0;
  int col = 1;
  if (from < text.size()) {
    position_of(con, a, from, line, col);
    if (line < 1) {  // skip what lies above the screen
      const size_t skip = static_cast<size_t>((1 - line) * Screen::width - (col - 1));
      from += skip;
    }
    if (from < text.size()) {
      place(con, a, from);
      for (size_t i = from; i < text.size(); ++i) con_put(con, static_cast<uint8_t>(text[i]));
    }
  }
  if (old_length > text.size()) {
    long last_line = 0;
    int last_col = 1;
    position_of(con, a, old_length - 1, last_line, last_col);
    position_of(con, a, text.size(), line, col);
    for (long l = std::max(line, 1L); l <= std::min(last_line, static_cast<long>(Screen::max_height)); ++l) {
      con_goto(con, l == line ? col : 1, static_cast<int>(l));
      con_clear_eol(con);
    }
  }
}

// Bracketed paste while a line is read on a terminal: pasted text comes
// between two marks, so that its line breaks do not end the line.
struct PasteMarks {
  explicit PasteMarks(Console& c) : con(c), on(c.mode == ConsoleMode::Terminal) {
    if (on) con.out += "\x1b[?2004h";
  }
  ~PasteMarks() {
    if (on) con.out += "\x1b[?2004l";
  }
  PasteMarks(const PasteMarks&) = delete;
  PasteMarks& operator=(const PasteMarks&) = delete;
  Console& con;
  bool on;
};

struct Editing {
  explicit Editing(Console& c) : con(c) { con.editing = true; }
  ~Editing() { con.editing = false; }
  Editing(const Editing&) = delete;
  Editing& operator=(const Editing&) = delete;
  Console& con;
};


// The line editor on a terminal (line_editor.h), echoed through the model.
// The screen's cursor stands right after read.text when it is called (an
// empty text: where the line begins); the editing starts with the cursor at
// read.cursor. Enter: the cursor goes to the next line, the line joins the
// history and, when a transcript is written, the transcript. Escape: the
// screen's cursor is left right after the text.
void edit_line_on_terminal(Console& con, LineRead& read) {
  RawKeyboard raw(con);
  PasteMarks paste(con);
  Editing editing(con);
  LineEdit e;
  line_edit_start(e, read.text, con.max_line_length, &con.history);
  e.cursor = std::min(read.cursor, e.text.size());
  const Anchor a = anchor_before_cursor(con, e.text.size());
  std::string shown = e.text;
  place(con, a, e.cursor);
  EditStep step = EditStep::Continue;
  while (step == EditStep::Continue) {
    const int code = con_read_key(con);
    const int scan = code == 0 ? con_read_key(con) : -1;
    step = line_edit_key(e, code, scan);
    if (e.bell) {
      con_put(con, 7);
      e.bell = false;
    }
    // A paste comes as many keys at once: the screen follows once they are in.
    if (step == EditStep::Continue && !con.keybuf.empty()) continue;
    const size_t common = static_cast<size_t>(
        std::mismatch(shown.begin(), shown.begin() + static_cast<long>(std::min(shown.size(), e.text.size())),
                      e.text.begin())
            .first -
        shown.begin());
    if (common != shown.size() || common != e.text.size()) render(con, a, e.text, common, shown.size());
    shown = e.text;
    place(con, a, step == EditStep::Continue ? e.cursor : e.text.size());
  }
  read.text = e.text;
  read.cursor = e.cursor;
  read.escaped = step == EditStep::Escape;
  if (read.escaped) return;
  if (!e.text.empty() && (con.history.empty() || con.history.back() != e.text)) con.history.push_back(e.text);
  con.editing = false;
  if (con.transcript_fd >= 0 && !con.progress) transcript_answer(con, e.text);
  con_writeln(con);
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
  if (con.mode == ConsoleMode::Transcript) con.transcript_fd = con.out_fd;
  con.charset = con.mode == ConsoleMode::Memory ? Charset::Utf8 : locale_charset();
  con.input = con.mode == ConsoleMode::Memory ? options.input : std::string();
  con.input_pos = 0;
  con.input_eof = false;
  con.key_tty = con.mode != ConsoleMode::Memory && ::isatty(con.in_fd) == 1;
  con.eof_key = -1;
  struct termios tio {};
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
  con.last_draw_ns = 0;
  con.end_of_input = options.end_of_input;
  con.max_line_length = options.max_line_length;
  con.lines_utf8 = options.lines_utf8;
  screen_reset(con.screen, Screen::max_height);
  if (con.mode == ConsoleMode::Terminal) terminal_open(con);
  keyboard_open(con);
}

void console_close(Console& con) {
  if (con.mode == ConsoleMode::Memory) return;
  if (con.transcript_fd >= 0) {
    transcript_finish(con);
    transcript_write_out(con);
  }
  if (con.mode == ConsoleMode::Terminal) terminal_close(con);
  keyboard_close(con);
  if (con.term.own_tty && con.in_fd >= 0) {
    ::close(con.in_fd);
    con.in_fd = -1;
    con.out_fd = -1;
    con.term.own_tty = false;
  }
}

void con_clear(Console& con) {
  if (transcript_on(con)) transcript_clear(con);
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

void con_write(Console& con, std::string_view text) {
  for (char c : text) con_put(con, static_cast<uint8_t>(c));
}

void con_writeln(Console& con, std::string_view text) {
  con_write(con, text);
  con_put(con, 13);
  con_put(con, 10);
}

void con_write_number(Console& con, long value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) {
    digits.insert(0, static_cast<size_t>(width) - digits.size(), ' ');
  }
  con_write(con, digits);
}

void con_high(Console& con) { con.screen.bright = true; }
void con_normal(Console& con) { con.screen.bright = false; }

void con_progress(Console& con, bool on) { con.progress = on; }

void con_tick(Console& con) {
  if (con.mode == ConsoleMode::Terminal) terminal_tick(con);
}

void con_flush(Console& con) {
  switch (con.mode) {
    case ConsoleMode::Memory:
      return;
    case ConsoleMode::Transcript:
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
  return line.empty() ? 13 : static_cast<uint8_t>(line[0]);
}

void con_discard_keys(Console& con) {
  con.pending_scan = -1;
  if (con.key_tty) terminal_discard_keys(con);
}

std::string con_read_line(Console& con) {
  LineRead read;
  do {
    con_edit_line(con, read);
  } while (read.escaped);
  return read.text;
}

void con_edit_line(Console& con, LineRead& read) {
  read.escaped = false;
  if (con.key_tty) {
    if (con.mode == ConsoleMode::Terminal) {
      edit_line_on_terminal(con, read);
    } else {
      read.text = edit_line_plain(con);
      read.cursor = read.text.size();
    }
    // The editing is in code page 437; an answer given goes out as asked.
    if (!read.escaped && con.lines_utf8) {
      read.text = cp437_to_message(read.text, Charset::Utf8);
      read.cursor = read.text.size();
    }
    return;
  }
  con_flush(con);
  std::string line;
  if (!next_line(con, line)) end_of_input(con);
  if (!con.lines_utf8) {
    if (line.size() > con.max_line_length) line.resize(con.max_line_length);
    con_write(con, line);  // shown as if typed
  } else {
    // The limit counts characters; the echo shows each as code page 437
    // has it, or as itself.
    size_t pos = 0;
    size_t count = 0;
    while (pos < line.size() && count < con.max_line_length) {
      char32_t ch = 0;
      if (!decode_utf8(line, pos, ch)) ch = '?';
      con_put_char(con, ch);
      ++count;
    }
    line.resize(pos);
  }
  con_writeln(con);
  read.text = line;
  read.cursor = line.size();
}

void con_restore(Console& con, const Screen& screen) {
  if (con.mode == ConsoleMode::Terminal && !con.term.screen_mode) terminal_enter_screen_mode(con);
  con.screen = screen;
}

bool con_input_ended(const Console& con) { return con.input_eof; }

}  // namespace platform
