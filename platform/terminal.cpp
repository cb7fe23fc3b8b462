// The console on a terminal.
//
// Every escape sequence this program sends (ECMA-48 / VT100 subset):
//   CSI row;col H   cursor position (CUP)
//   CSI col G       cursor to a column of the current line (CHA), stream mode
//   CSI H CSI 2J    cursor home and erase the whole screen, at the first
//                   drawing after "clear the screen", after a resize, after
//                   Ctrl-L and after a stop (Ctrl-Z)
//   CSI K           erase to the end of the line (EL)
//   CSI 1m          bold, for high-intensity cells
//   CSI 22m         normal intensity
//   CSI 0m          all attributes reset (full redraw, exit, signals)
//   CSI ?7l CSI ?7h autowrap off while a frame is drawn (so a terminal
//                   narrower than 80 columns cuts instead of wrapping), on
//                   again after it, at exit and in the signal handlers
//   CSI ?2004h      bracketed paste on while a line is read (line_input.cpp),
//   CSI ?2004l      off again after it and in the signal handlers
//   BEL, BS, CR, LF bell, and in stream mode backspace, carriage return
//                   and line feed
// Characters are only ever written as glyphs (cp437.h): no byte of the
// model reaches the terminal as a control.
#include "platform/terminal.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/console_state.h"
#include "platform/exit.h"
#include "platform/keys.h"
#include "platform/write_all.h"

namespace platform {

namespace {

constexpr int64_t kDrawInterval = 40'000'000;  // ns between drawings during long work
constexpr int kEscapeWaitMs = 100;             // for the rest of a key's sequence
constexpr size_t kStreamLimit = 64 * 1024;

// What the signal handlers need. A signal handler cannot reach the console,
// so this is the one piece of state outside it; it is set by console_open
// and cleared by console_close.
struct RestoreState {
  int in_fd = -1;
  int out_fd = -1;
  bool have_termios = false;
  struct termios saved {};
  bool escapes = false;  // the output is the terminal: reset attributes too
  bool installed = false;
  struct sigaction old_int {}, old_term {}, old_hup {}, old_quit {}, old_winch {}, old_tstp {};
};
RestoreState g_restore;
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_continued = 0;  // stopped (Ctrl-Z) and continued since
volatile sig_atomic_t g_reading = 0;    // the keyboard is read (raw mode, RawKeyboard)
volatile sig_atomic_t g_hung_up = 0;    // a hang-up came while the keyboard was read

constexpr char kResetSequence[] = "\x1b[0m\x1b[?7h\x1b[?2004l";

// The terminal's mode as before the program, its attributes reset: all that
// the handlers below do besides ending or stopping the program.
void restore_in_handler() {
  if (g_restore.have_termios) ::tcsetattr(g_restore.in_fd, TCSANOW, &g_restore.saved);
  if (g_restore.escapes) write_all(g_restore.out_fd, kResetSequence, sizeof kResetSequence - 1);
}

void on_fatal_signal(int sig) {
  const int saved_errno = errno;
  restore_in_handler();
  // SA_RESETHAND has put back the default action: end as that signal.
  errno = saved_errno;
  ::raise(sig);
}

// A hang-up while the keyboard is read (a question) ends the input, like the
// end of a file: the program may finish its work, and a second hang-up
// signal (the session's and the process group's) changes nothing. At any
// other moment it ends the program.
void on_hangup(int sig) {
  if (g_reading != 0 || g_hung_up != 0) {
    g_hung_up = 1;
    return;
  }
  const int saved_errno = errno;
  restore_in_handler();
  struct sigaction sa {};
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  ::sigaction(sig, &sa, nullptr);
  errno = saved_errno;
  ::raise(sig);
}

void on_winch(int) { g_resized = 1; }

// Ctrl-Z: the terminal as it was before the program, then stopped for real
// by the default action. Once continued, the program itself takes the
// keyboard back and redraws (see resume_after_stop).
void on_stop(int sig) {
  const int saved_errno = errno;
  restore_in_handler();
  struct sigaction sa {};
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  struct sigaction mine {};
  ::sigaction(sig, &sa, &mine);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, sig);
  ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  ::raise(sig);  // stops here until continued
  ::sigaction(sig, &mine, nullptr);
  g_continued = 1;
  errno = saved_errno;
}

void install(int sig, void (*handler)(int), int flags, struct sigaction& old) {
  ::sigaction(sig, nullptr, &old);
  if (old.sa_handler == SIG_IGN) return;  // nohup and the like: stay ignored
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  ::sigaction(sig, &sa, nullptr);
}

void install_handlers(Console& con) {
  g_restore.in_fd = con.in_fd;
  g_restore.out_fd = con.out_fd;
  g_restore.have_termios = con.key_tty && ::tcgetattr(con.in_fd, &g_restore.saved) == 0;
  g_restore.escapes = con.mode == ConsoleMode::Terminal;
  g_resized = 0;
  install(SIGINT, on_fatal_signal, SA_RESETHAND, g_restore.old_int);
  install(SIGTERM, on_fatal_signal, SA_RESETHAND, g_restore.old_term);
  install(SIGHUP, on_hangup, 0, g_restore.old_hup);
  g_hung_up = 0;
  install(SIGQUIT, on_fatal_signal, SA_RESETHAND, g_restore.old_quit);
  // No SA_RESTART: a key read returns to redraw after a resize.
  if (con.mode == ConsoleMode::Terminal) install(SIGWINCH, on_winch, 0, g_restore.old_winch);
  // No SA_RESTART either: a key read returns to take the keyboard back.
  if (g_restore.have_termios) install(SIGTSTP, on_stop, 0, g_restore.old_tstp);
  g_continued = 0;
  g_restore.installed = true;
}

void remove_handlers() {
  if (!g_restore.installed) return;
  ::sigaction(SIGINT, &g_restore.old_int, nullptr);
  ::sigaction(SIGTERM, &g_restore.old_term, nullptr);
  ::sigaction(SIGHUP, &g_restore.old_hup, nullptr);
  ::sigaction(SIGQUIT, &g_restore.old_quit, nullptr);
  ::sigaction(SIGWINCH, &g_restore.old_winch, nullptr);
  if (g_restore.have_termios) ::sigaction(SIGTSTP, &g_restore.old_tstp, nullptr);
  g_restore = RestoreState{};
}

int64_t now_ns() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

void append_number(std::string& out, int n) { out += std::to_string(n); }

void set_bold(Console& con, bool bold) {
  if (con.term.bold == bold) return;
  con.out += bold ? "\x1b[1m" : "\x1b[22m";
  con.term.bold = bold;
}

// The raw mode the keys are read in, from the terminal's settings t.
struct termios raw_mode_of(struct termios t) {
  t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  t.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return t;
}

// After a stop (Ctrl-Z) and continue: the keyboard back in raw mode if a key
// was being read, and the whole screen drawn again at the next drawing,
// since the shell has written over it.
void resume_after_stop(Console& con) {
  if (g_continued == 0) return;
  g_continued = 0;
  struct termios now {};
  if (con.term.raw && ::tcgetattr(con.in_fd, &now) == 0) {
    const struct termios raw = raw_mode_of(now);
    ::tcsetattr(con.in_fd, TCSANOW, &raw);
  }
  con.term.full_redraw = true;
  g_resized = 1;  // the size may have changed meanwhile
}

// A resize draws the whole view again; the model stays 80 by 25.
void check_resize(Console& con) {
  resume_after_stop(con);
  if (g_resized == 0) return;
  g_resized = 0;
  terminal_size(con.out_fd, con.term.rows, con.term.cols);
  con.term.full_redraw = true;
}

// The terminal's view of the model: as many lines as the terminal has (up
// to 25), those that end with the cursor's line; as many columns as it has
// (up to 80), a line cut short marked with "›" in its last column.
struct View {
  int height = Screen::max_height;
  int width = Screen::width;
  int top = 1;  // model line on the view's first line
};

View view_of(const Console& con) {
  View v;
  v.height = std::clamp(con.term.rows, 1, Screen::max_height);
  v.width = std::clamp(con.term.cols, 1, Screen::width);
  v.top = con.screen.line <= v.height ? 1 : con.screen.line - v.height + 1;
  return v;
}

// One line of the view: the model's line, cut to the view's width.
void view_line(const Screen& model, int line, int width, Cell* out) {
  const Cell* row = screen_line_cells(model, line);
  std::copy(row, row + Screen::width, out);
  if (width >= Screen::width) return;
  const bool cut = std::any_of(row + width, row + Screen::width, [](const Cell& c) { return c.ch != ' '; });
  std::fill(out + width, out + Screen::width, Cell{});
  if (cut) out[width - 1] = Cell{' ', false, true};
}

void append_cell(std::string& out, const Cell& c, Charset charset) {
  if (c.cut) {
    out += charset == Charset::Utf8 ? "\xE2\x80\xBA" : ">";  // "›"
  } else if (c.wide != 0) {
    append_wide_glyph(out, c.wide, charset);
  } else {
    append_glyph(out, c.ch, charset);
  }
}

// The frame: what changed between con.term.shown (the view as the terminal
// shows it) and the view of the model.
void draw_frame(Console& con) {
  Screen& shown = con.term.shown;
  const Screen& model = con.screen;
  std::string& out = con.out;
  const View view = view_of(con);
  con.term.top = view.top;
  out += "\x1b[?7l";
  if (con.term.full_redraw || shown.height != Screen::max_height) {
    out += "\x1b[0m\x1b[H\x1b[2J";
    con.term.bold = false;
    screen_reset(shown, Screen::max_height);
    con.term.full_redraw = false;
  }
  int cur_col = -1;  // where the terminal's cursor is; -1: unknown
  int cur_line = -1;
  Cell want[Screen::width];
  for (int line = 1; line <= view.height; ++line) {
    view_line(model, view.top + line - 1, view.width, want);
    Cell* have = screen_line_cells(shown, line);
    int first = 0;
    while (first < Screen::width && want[first] == have[first]) ++first;
    if (first == Screen::width) continue;
    int last = Screen::width - 1;
    while (want[last] == have[last]) --last;
    // A blank end of the line is erased rather than written.
    int blank_from = Screen::width;
    while (blank_from > first && want[blank_from - 1] == Cell{}) --blank_from;
    const bool erase = blank_from <= last && last - blank_from >= 3;
    const int stop = erase ? blank_from : last + 1;
    if (cur_line != line || cur_col != first + 1) {
      out += "\x1b[";
      append_number(out, line);
      out += ';';
      append_number(out, first + 1);
      out += 'H';
    }
    for (int i = first; i < stop; ++i) {
      set_bold(con, want[i].bright);
      append_cell(out, want[i], con.charset);
    }
    if (erase) {
      set_bold(con, false);
      out += "\x1b[K";
    }
    std::copy(want, want + Screen::width, have);
    cur_line = line;
    cur_col = stop + 1;
    if (cur_col > view.width) cur_col = -1;
  }
  if (con.term.bell) {
    out += '\a';
    con.term.bell = false;
  }
  out += "\x1b[";
  append_number(out, model.line - view.top + 1);
  out += ';';
  append_number(out, std::min(model.col, view.width));
  out += "H\x1b[?7h";
}

// Reads more key bytes; false at the end of input (hang-up, end of file).
// With a time-out (ms, >= 0) also false when nothing came in time.
enum class ReadResult { Got, TimedOut, End };
ReadResult read_more(Console& con, int timeout_ms) {
  // A stop or a resize is seen to before the wait, with both signals held
  // back; the wait alone lets them in (ppoll lifts the mask and sets it
  // again in one step), so one that comes just before it cannot be missed.
  sigset_t wake;
  sigemptyset(&wake);
  sigaddset(&wake, SIGTSTP);
  sigaddset(&wake, SIGWINCH);
  for (;;) {
    sigset_t before;
    ::sigprocmask(SIG_BLOCK, &wake, &before);
    resume_after_stop(con);
    if (con.mode == ConsoleMode::Terminal && g_resized != 0) terminal_draw(con);
    if (g_hung_up != 0) {
      ::sigprocmask(SIG_SETMASK, &before, nullptr);
      return ReadResult::End;
    }
    pollfd p{con.in_fd, POLLIN, 0};
    timespec wait{timeout_ms / 1000, static_cast<long>(timeout_ms % 1000) * 1'000'000};
    const int r = ::ppoll(&p, 1, timeout_ms >= 0 ? &wait : nullptr, &before);
    const int wait_errno = errno;
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    if (g_hung_up != 0) return ReadResult::End;
    if (r < 0) {
      if (wait_errno != EINTR) return ReadResult::End;
      continue;
    }
    if (r == 0) return ReadResult::TimedOut;
    char buf[256];
    const ssize_t n = ::read(con.in_fd, buf, sizeof buf);
    if (n > 0) {
      con.keybuf.append(buf, static_cast<size_t>(n));
      return ReadResult::Got;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    return ReadResult::End;
  }
}

}  // namespace

bool terminal_type_usable() {
  const char* term = std::getenv("TERM");
  return term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}

bool terminal_usable(int out_fd) { return ::isatty(out_fd) == 1 && terminal_type_usable(); }

void terminal_size(int fd, int& rows, int& cols) {
  winsize ws{};
  rows = Screen::max_height;
  cols = Screen::width;
  if (::ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    rows = ws.ws_row;
    cols = ws.ws_col;
  }
}

void keyboard_open(Console& con) {
  if (con.mode == ConsoleMode::Terminal || con.key_tty) install_handlers(con);
}

void terminal_open(Console& con) {
  terminal_size(con.out_fd, con.term.rows, con.term.cols);
  screen_reset(con.screen, Screen::max_height);
  con.term.shown = con.screen;
  con.last_draw_ns = now_ns();
}

void terminal_close(Console& con) {
  if (con.term.restored) return;
  terminal_draw(con);
  if (con.term.screen_mode || con.term.bold) {
    con.out += "\x1b[0m";
    con.term.bold = false;
  }
  write_out(con);
  con.term.restored = true;
}

void keyboard_close(Console&) { remove_handlers(); }

void terminal_stream_put(Console& con, uint8_t c) {
  switch (c) {
    case 7:
      con.out += '\a';
      return;
    case 8:
      if (con.screen.col > 1) con.out += '\b';
      return;
    case 13:
      con.out += '\r';
      return;
    case 10:
      con.out += '\n';
      if (con.screen.col > 1) {  // a line feed keeps the column
        con.out += "\x1b[";
        append_number(con.out, con.screen.col);
        con.out += 'G';
      }
      return;
    default:
      break;
  }
  set_bold(con, con.screen.bright);
  if (con.screen.next_wide != 0) {
    append_wide_glyph(con.out, con.screen.next_wide, con.charset);
  } else {
    append_glyph(con.out, c, con.charset);
  }
  if (con.screen.col == Screen::width) con.out += "\r\n";  // the model wraps at 80
  if (con.out.size() >= kStreamLimit) write_out(con);
}

void terminal_stream_clear_eol(Console& con) {
  set_bold(con, false);
  con.out += "\x1b[K";
}

void terminal_stream_goto(Console& con, int col, int line) {
  if (line != con.screen.line) {
    // The stream does not know the terminal's lines: show the model from here on.
    terminal_enter_screen_mode(con);
    return;
  }
  con.out += "\x1b[";
  append_number(con.out, col);
  con.out += 'G';
}

void terminal_enter_screen_mode(Console& con) {
  con.term.screen_mode = true;
  con.term.full_redraw = true;
}

void terminal_draw(Console& con) {
  check_resize(con);
  if (con.term.screen_mode) draw_frame(con);
  write_out(con);
  con.last_draw_ns = now_ns();
}

void terminal_tick(Console& con) {
  if (now_ns() - con.last_draw_ns >= kDrawInterval || g_resized != 0) terminal_draw(con);
}

void write_out(Console& con) {
  // A failure means the output is gone (a closed pipe, a hung-up terminal):
  // nothing more can be shown.
  write_all(con.out_fd, con.out.data(), con.out.size());
  con.out.clear();
}

RawKeyboard::RawKeyboard(Console& c) : con(c) {
  if (con.term.raw || ::tcgetattr(con.in_fd, &before) != 0) return;
  const struct termios raw = raw_mode_of(before);
  active = ::tcsetattr(con.in_fd, TCSANOW, &raw) == 0;
  con.term.raw = active;
  if (active) g_reading = 1;
}

RawKeyboard::~RawKeyboard() {
  if (!active) return;
  g_reading = 0;
  ::tcsetattr(con.in_fd, TCSANOW, &before);
  con.term.raw = false;
}

int terminal_read_key(Console& con) {
  RawKeyboard raw(con);
  for (;;) {
    if (!con.keybuf.empty()) {
      KeyDecode d = decode_key(con.keybuf, false, con.charset);
      if (d.consumed == 0) {
        // The start of a sequence: its rest follows at once, or it was Escape.
        const ReadResult r = read_more(con, kEscapeWaitMs);
        if (r == ReadResult::Got) continue;
        d = decode_key(con.keybuf, true, con.charset);
      }
      // The end-of-input key: in raw mode the terminal hands it over as a
      // byte; it ends the input wherever a key or a line is read.
      if (d.consumed == 1 && static_cast<unsigned char>(con.keybuf[0]) == con.eof_key) {
        con.keybuf.clear();
        throw end_of_input_exit(con);
      }
      con.keybuf.erase(0, static_cast<size_t>(d.consumed));
      if (d.code == kKeyCtrlL && con.mode == ConsoleMode::Terminal) {
        // Ctrl-L: the whole view again, as after a resize.
        con.term.full_redraw = true;
        terminal_draw(con);
        continue;
      }
      if (d.code == 0) {
        con.pending_scan = d.scan;
        return 0;
      }
      if (d.code > 0) {
        con.key_char = d.ch;
        return d.code;
      }
      continue;
    }
    if (read_more(con, -1) == ReadResult::End) {
      con.input_eof = true;
      throw end_of_input_exit(con);  // raw mode ends on the way out
    }
  }
}

void terminal_discard_keys(Console& con) {
  con.keybuf.clear();
  ::tcflush(con.in_fd, TCIFLUSH);
}

}  // namespace platform
