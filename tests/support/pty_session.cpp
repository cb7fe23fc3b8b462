// The pseudo-terminal harness: a program on the slave side, libvterm fed
// from the master side.
#include "tests/support/child_process.h"
#include "tests/support/pty_session.h"

#include "platform/cp437.h"
#include "platform/write_all.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>

// The test process's own environment, copied by pty_start into the map that the PtyOptions entries
// then change.
extern char** environ;

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

// Registered in pty_start with the session as user data, so each write goes to the master side and
// the program reads it like typed input. Partial writes are continued; an error other than EINTR
// drops the rest of the answer.
void output_cb(const char* bytes, size_t len, void* user) {
  // Answers of the emulator (cursor reports and the like) go back as input.
  auto* s = static_cast<PtySession*>(user);
  size_t done = 0;
  while (done < len) {
    const ssize_t n = ::write(s->master, bytes + done, len - done);
    if (n <= 0 && errno != EINTR) break;
    if (n > 0) done += static_cast<size_t>(n);
  }
}

// Each bell the program rings adds one to bells; the nonzero return marks the event as handled for
// libvterm.
int bell_cb(void* user) {
  ++static_cast<PtySession*>(user)->bells;
  return 1;
}

// Copies the properties the program sets into the session fields that pty_terminal_oddities
// reports. Title and icon name share one field, so whichever came last wins; a null string is
// stored as empty.
int settermprop_cb(VTermProp prop, VTermValue* val, void* user) {
  auto* s = static_cast<PtySession*>(user);
  switch (prop) {
    case VTERM_PROP_TITLE:
    case VTERM_PROP_ICONNAME:
      s->title = val->string != nullptr ? val->string : "";
      break;
    case VTERM_PROP_CURSORVISIBLE:
      s->cursor_visible = val->boolean != 0;
      break;
    case VTERM_PROP_ALTSCREEN:
      s->altscreen = val->boolean != 0;
      break;
    case VTERM_PROP_REVERSE:
      s->reverse = val->boolean != 0;
      break;
    case VTERM_PROP_MOUSE:
      s->mouse = val->number;
      break;
    default:
      break;
  }
  return 1;
}

// Positional, in the order of libvterm's VTermScreenCallbacks: only the settermprop and bell slots
// are filled, so these two must keep their places.
const VTermScreenCallbacks kScreenCallbacks = {
    nullptr, nullptr, nullptr, settermprop_cb, bell_cb, nullptr, nullptr, nullptr,
};

bool get_cell(const PtySession& s, int col, int line, VTermScreenCell& cell) {
  if (s.vt == nullptr || col < 1 || col > s.cols || line < 1 || line > s.rows) return false;
  VTermScreen* screen = vterm_obtain_screen(s.vt);
  return vterm_screen_get_cell(screen, VTermPos{line - 1, col - 1}, &cell) != 0;
}

// Reads what is there now; true when something was read.
bool read_available(PtySession& s, int timeout_ms) {
  // POLLHUP and POLLERR count as readable, so bytes still queued after the slave side hangs up are
  // read. A read of zero bytes or an error returns false. Every byte read goes both into raw and
  // into the emulator.
  pollfd p{s.master, POLLIN, 0};
  const int r = ::poll(&p, 1, timeout_ms);
  if (r <= 0 || (p.revents & (POLLIN | POLLHUP | POLLERR)) == 0) return false;
  char buf[8192];
  const ssize_t n = ::read(s.master, buf, sizeof buf);
  if (n <= 0) return false;
  s.raw.append(buf, static_cast<size_t>(n));
  vterm_input_write(s.vt, buf, static_cast<size_t>(n));
  return true;
}

// Reads without waiting until nothing is pending, so the screen shows everything already sent
// before a predicate or a report looks at it.
void drain(PtySession& s) {
  while (read_available(s, 0)) {
  }
}

// Once the program has ended: reads until everything it wrote has reached
// the emulator. The system hands what is written on the slave side to the
// master side a little later, so the last output of a program that just
// ended (the reset of the attributes, a message) may still be on its way
// when the exit is seen. A marker written on the slave side now comes
// behind all of it; it is taken out before the emulator sees it.
void settle(PtySession& s, double timeout) {
  // The flag is set before the early returns, so the marker is written at most once per session,
  // even when the session has hung up.
  if (s.settled) return;
  s.settled = true;
  if (s.master < 0 || s.slave < 0) return;  // hung up: nothing more arrives
  // Numbers the markers across all sessions of the test process, so each session waits only for
  // its own marker.
  static int count = 0;
  const std::string marker = "\x1b_pty-settled-" + std::to_string(++count) + "\x1b\\";
  // When the marker cannot be written, nothing is read here and the caller sees the screen as it
  // stands.
  if (!platform::write_all(s.slave, marker.data(), marker.size())) return;
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeout));
  std::string held;  // read, not yet given to the emulator
  auto give = [&s](std::string_view bytes) {
    s.raw.append(bytes);
    vterm_input_write(s.vt, bytes.data(), bytes.size());
  };
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    pollfd p{s.master, POLLIN, 0};
    if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) break;
    char buf[8192];
    const ssize_t n = ::read(s.master, buf, sizeof buf);
    if (n <= 0) break;
    held.append(buf, static_cast<size_t>(n));
    // The whole held buffer is searched because the marker may arrive split over two reads.
    const size_t at = held.find(marker);
    if (at != std::string::npos) {
      give(std::string_view(held).substr(0, at));
      // Bytes that arrive after the marker are given to the emulator too, so nothing read is lost.
      give(std::string_view(held).substr(at + marker.size()));
      return;
    }
    // All but what may be the start of the marker.
    if (held.size() >= marker.size()) {
      // Keeps the last marker-length-minus-one bytes back, since a marker could start there. For
      // example, with the 17-byte marker of count 1 and 40 bytes held, 24 go to the emulator and
      // 16 stay.
      const size_t ready = held.size() - (marker.size() - 1);
      give(std::string_view(held).substr(0, ready));
      held.erase(0, ready);
    }
  }
  // On time-out, or when the master side has nothing more to give, whatever is held goes to the
  // emulator, including a partial marker.
  give(held);
}

}  // namespace

// SIGKILL followed by waitpid ends a program still running and reaps it before its descriptors and
// the emulator go.
PtySession::~PtySession() {
  if (pid > 0 && !exited) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
  if (master >= 0) ::close(master);
  if (slave >= 0) ::close(slave);
  if (vt != nullptr) vterm_free(vt);
}

// The window size is passed to openpty, so the program's first size query already sees rows and
// cols. FD_CLOEXEC keeps the master out of anything else this process execs. The termios read
// right after is the baseline for pty_termios_diff.
bool pty_start(PtySession& s, const PtyOptions& o) {
  s.rows = o.rows;
  s.cols = o.cols;
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(o.rows);
  ws.ws_col = static_cast<unsigned short>(o.cols);
  if (::openpty(&s.master, &s.slave, nullptr, nullptr, &ws) != 0) {
    std::perror("openpty");
    return false;
  }
  ::fcntl(s.master, F_SETFD, FD_CLOEXEC);
  ::tcgetattr(s.slave, &s.before);

  // The emulator gets the same size as the pseudo-terminal. The hard reset starts it on a blank
  // screen with default properties.
  s.vt = vterm_new(o.rows, o.cols);
  vterm_set_utf8(s.vt, 1);
  vterm_output_set_callback(s.vt, output_cb, &s);
  VTermScreen* screen = vterm_obtain_screen(s.vt);
  vterm_screen_set_callbacks(screen, &kScreenCallbacks, &s);
  vterm_screen_reset(screen, 1);

  // Environment and arguments are made before the fork.
  std::map<std::string, std::string> env;
  // Entries without '=' are dropped. The map sorts the names, so the child's environment is in
  // name order, with each name appearing once.
  for (char** e = environ; *e != nullptr; ++e) {
    std::string_view kv(*e);
    const size_t eq = kv.find('=');
    if (eq != std::string_view::npos) env[std::string(kv.substr(0, eq))] = std::string(kv.substr(eq + 1));
  }
  // base_env is applied before env, so env wins. An entry ending in '=' erases the name: the
  // default "LC_ALL=" removes any inherited LC_ALL, while "EXTRA=yes" adds or replaces EXTRA.
  for (const auto* list : {&o.base_env, &o.env}) {
    for (const std::string& kv : *list) {
      const size_t eq = kv.find('=');
      if (eq == std::string::npos) continue;
      if (eq + 1 == kv.size()) {
        env.erase(kv.substr(0, eq));
      } else {
        env[kv.substr(0, eq)] = kv.substr(eq + 1);
      }
    }
  }
  std::vector<std::string> env_strings;
  for (const auto& [k, v] : env) env_strings.push_back(k + "=" + v);
  std::vector<char*> envp;
  // envp and argv point into env_strings and arg_strings, which must not grow once these pointers
  // are taken.
  for (std::string& e : env_strings) envp.push_back(e.data());
  envp.push_back(nullptr);
  // The program path is both argv[0] and the path given to execve, which does not search PATH.
  std::vector<std::string> arg_strings{o.program};
  arg_strings.insert(arg_strings.end(), o.args.begin(), o.args.end());
  std::vector<char*> argv;
  for (std::string& a : arg_strings) argv.push_back(a.data());
  argv.push_back(nullptr);

  s.pid = ::fork();
  if (s.pid < 0) {
    std::perror("fork");
    return false;
  }
  // setsid leaves the child with no controlling terminal, and TIOCSCTTY then makes the slave its
  // controlling terminal. That ioctl needs a session leader without one, so the order matters.
  if (s.pid == 0) {
    ::setsid();
    ::ioctl(s.slave, TIOCSCTTY, 0);
    ::dup2(s.slave, 0);
    ::dup2(s.slave, 1);
    ::dup2(s.slave, 2);
    // If openpty handed out a descriptor of 0, 1 or 2, closing it would close the standard stream
    // just duplicated onto it.
    if (s.slave > 2) ::close(s.slave);
    ::close(s.master);
    // Default dispositions, whatever the test runner had.
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGWINCH}) ::signal(sig, SIG_DFL);
    // A signal mask survives execve, so blocked signals are cleared here.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // A failed chdir exits with 126 and a failed exec with 127, each after a message on the slave
    // side, so pty_exit_code tells them apart.
    if (!o.cwd.empty() && ::chdir(o.cwd.c_str()) != 0) testsupport::child_fail("chdir to " + o.cwd);
    ::execve(argv[0], argv.data(), envp.data());
    testsupport::child_fail(std::string("exec of ") + argv[0], 127);
  }
  // The parent keeps the slave open for pty_termios_diff. A failed exec therefore still returns
  // true and shows up only as an exit code and a message on the screen.
  return true;
}

// On EAGAIN or EINTR, pending output is fed to the emulator for up to 10 ms before the write is
// retried. Any other error drops the remaining bytes.
void pty_send(PtySession& s, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(s.master, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (errno == EAGAIN || errno == EINTR) {
      read_available(s, 10);  // let the program take what is waiting
    } else {
      break;
    }
  }
}

// No signal is sent once the exit has been seen, since that pid has already been reaped.
void pty_signal(PtySession& s, int sig) {
  if (s.pid > 0 && !s.exited) ::kill(s.pid, sig);
}

// The emulator is resized before the ioctl, so the program's redraw after SIGWINCH lands on a
// screen of the new size. rows and cols also bound get_cell and pty_row.
void pty_resize(PtySession& s, int rows, int cols) {
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  vterm_set_size(s.vt, rows, cols);
  s.rows = rows;
  s.cols = cols;
  ::ioctl(s.master, TIOCSWINSZ, &ws);  // the kernel sends SIGWINCH
}

// The do-while reads at least once, even for zero seconds; each poll waits up to 20 ms.
void pty_pump(PtySession& s, double seconds) {
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  do {
    read_available(s, 20);
  } while (Clock::now() < end);
}

// Reaps without blocking and keeps the status for pty_exit_code and pty_exit_signal; once true,
// exited stays true.
bool pty_has_exited(PtySession& s) {
  if (!s.exited && s.pid > 0) {
    if (::waitpid(s.pid, &s.status, WNOHANG) == s.pid) s.exited = true;
  }
  return s.exited;
}

// The predicate is checked before the exit and the exit before the deadline. An ended program is
// therefore settled with kDefaultTimeout, not with the caller's timeout, and gets one last check.
bool pty_wait_until(PtySession& s, const std::function<bool()>& pred, double timeout) {
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeout));
  for (;;) {
    drain(s);
    if (pred()) return true;
    if (pty_has_exited(s)) {
      settle(s, kDefaultTimeout);
      return pred();
    }
    if (Clock::now() >= end) return false;
    read_available(s, 50);
  }
}

// The text must stand within one screen line; text split by a wrap is not found.
bool pty_wait_for_text(PtySession& s, std::string_view text, double timeout) {
  return pty_wait_until(
      s,
      [&] {
        for (int line = 1; line <= s.rows; ++line) {
          if (pty_row(s, line).find(text) != std::string::npos) return true;
        }
        return false;
      },
      timeout);
}

// Because the predicate is the exit itself, pty_wait_until settles the output before returning
// true.
bool pty_wait_exit(PtySession& s, double timeout) {
  return pty_wait_until(s, [&] { return pty_has_exited(s); }, timeout);
}

// Combining characters follow the base character in the cell, so one cell can give several code
// points.
std::string pty_cell_text(const PtySession& s, int col, int line) {
  VTermScreenCell cell;
  std::string out;
  if (!get_cell(s, col, line, cell)) return out;
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) platform::append_utf8(out, cell.chars[i]);
  return out;
}

bool pty_cell_bold(const PtySession& s, int col, int line) {
  VTermScreenCell cell;
  return get_cell(s, col, line, cell) && cell.attrs.bold;
}

namespace {

// A default colour keeps kDefault with all numbers zero.
PtyColour colour_of(const VTermColor& c, bool is_default) {
  PtyColour r;
  if (is_default) return r;
  if (VTERM_COLOR_IS_INDEXED(&c)) {
    r.kind = PtyColour::kIndexed;
    r.index = c.indexed.idx;
  } else {
    r.kind = PtyColour::kRgb;
    r.r = c.rgb.red;
    r.g = c.rgb.green;
    r.b = c.rgb.blue;
  }
  return r;
}

}  // namespace

PtyColour pty_cell_foreground(const PtySession& s, int col, int line) {
  VTermScreenCell cell;
  if (!get_cell(s, col, line, cell)) return {};
  return colour_of(cell.fg, VTERM_COLOR_IS_DEFAULT_FG(&cell.fg));
}

PtyColour pty_cell_background(const PtySession& s, int col, int line) {
  VTermScreenCell cell;
  if (!get_cell(s, col, line, cell)) return {};
  return colour_of(cell.bg, VTERM_COLOR_IS_DEFAULT_BG(&cell.bg));
}

// An empty cell counts as a blank, except the right half of a wide character. Trailing blanks are
// stripped, including spaces the program did write. A line out of range gives "".
std::string pty_row(const PtySession& s, int line) {
  std::string out;
  for (int col = 1; col <= s.cols; ++col) {
    VTermScreenCell cell;
    if (!get_cell(s, col, line, cell)) break;
    if (cell.chars[0] == 0) {
      if (cell.width == 0) continue;  // right half of a wide character
      out.push_back(' ');
    } else {
      for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) platform::append_utf8(out, cell.chars[i]);
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// An empty line still contributes its "\n".
std::string pty_screen_text(const PtySession& s) {
  std::string out;
  for (int line = 1; line <= s.rows; ++line) out += pty_row(s, line) + "\n";
  return out;
}

// libvterm's cursor position is 0-based, so one is added.
int pty_cursor_col(const PtySession& s) {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(s.vt), &pos);
  return pos.col + 1;
}

int pty_cursor_line(const PtySession& s) {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(s.vt), &pos);
  return pos.row + 1;
}

// -1 also while the exit has not yet been seen.
int pty_exit_code(const PtySession& s) {
  return s.exited && WIFEXITED(s.status) ? WEXITSTATUS(s.status) : -1;
}

int pty_exit_signal(const PtySession& s) {
  return s.exited && WIFSIGNALED(s.status) ? WTERMSIG(s.status) : 0;
}

// Works after the program has ended because the slave stays open. Each of the four flag words that
// differs is shown in octal, and each differing c_cc slot by its index.
std::string pty_termios_diff(const PtySession& s) {
  struct termios after {};
  if (::tcgetattr(s.slave, &after) != 0) return "tcgetattr failed";
  std::string diff;
  char line[160];
  auto flag = [&](const char* name, tcflag_t a, tcflag_t b) {
    if (a != b) {
      std::snprintf(line, sizeof line, "%s: before %#o, after %#o\n", name, static_cast<unsigned>(a),
                    static_cast<unsigned>(b));
      diff += line;
    }
  };
  flag("c_iflag", s.before.c_iflag, after.c_iflag);
  flag("c_oflag", s.before.c_oflag, after.c_oflag);
  flag("c_cflag", s.before.c_cflag, after.c_cflag);
  flag("c_lflag", s.before.c_lflag, after.c_lflag);
  for (size_t i = 0; i < NCCS; ++i) {
    if (s.before.c_cc[i] != after.c_cc[i]) {
      std::snprintf(line, sizeof line, "c_cc[%zu]: before %u, after %u\n", i, s.before.c_cc[i], after.c_cc[i]);
      diff += line;
    }
  }
  return diff;
}

bool pty_termios_unchanged(const PtySession& s) { return pty_termios_diff(s).empty(); }

// Draining first lets queued output reach the emulator. A master of -1 makes settle and the
// destructor skip it, and later polls on -1 find nothing to read.
void pty_hang_up(PtySession& s) {
  if (s.master < 0) return;
  drain(s);
  ::close(s.master);
  s.master = -1;
}

std::string pty_terminal_oddities(PtySession& s) {
  drain(s);
  std::string odd;
  if (!s.title.empty()) odd += "title set to \"" + s.title + "\"\n";
  if (!s.cursor_visible) odd += "cursor hidden\n";
  if (s.altscreen) odd += "alternate screen\n";
  if (s.reverse) odd += "reverse video\n";
  if (s.mouse != 0) odd += "mouse reporting\n";
  VTermState* state = vterm_obtain_state(s.vt);
  for (auto [attr, name] : {std::pair{VTERM_ATTR_BOLD, "bold"}, std::pair{VTERM_ATTR_REVERSE, "reverse"},
                            std::pair{VTERM_ATTR_UNDERLINE, "underline"}, std::pair{VTERM_ATTR_BLINK, "blink"}}) {
    VTermValue v{};
    if (vterm_state_get_penattr(state, attr, &v) != 0 && v.number != 0) odd += std::string("pen ") + name + "\n";
  }
  // Autowrap: a character written past the last column of the last line
  // must land on a new line.
  const std::string probe = "\x1b[" + std::to_string(s.rows) + ";" + std::to_string(s.cols) + "H@#";
  vterm_input_write(s.vt, probe.data(), probe.size());
  if (pty_cursor_line(s) != s.rows || pty_cursor_col(s) != 2) odd += "autowrap off\n";
  return odd;
}

}  // namespace testsupport
