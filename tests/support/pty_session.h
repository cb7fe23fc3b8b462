// Runs a program in a pseudo-terminal and reads the screen back through a
// real terminal emulator (libvterm), for end-to-end tests of what a person
// would see.
//
//   PtySession s;
//   ASSERT_TRUE(pty_start(s, {.program = BIN_DIR "/translate", .args = {"a", "b", "c"},
//                             .cwd = dir}));
//   ASSERT_TRUE(pty_wait_for_text(s, "*** Error: ")) << pty_screen_text(s);
//   ASSERT_TRUE(pty_wait_exit(s));
//   EXPECT_EQ(pty_exit_code(s), 1);
//   EXPECT_EQ(pty_row(s, 12), std::string(...));
//   EXPECT_TRUE(pty_termios_unchanged(s));
//
// Every wait polls the emulated screen as the program's output arrives and
// gives up only after a generous time-out; nothing ever sleeps for a fixed
// time. Lines and columns count from 1.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;

namespace testsupport {

inline constexpr double kDefaultTimeout = 60.0;  // seconds; machines are shared

struct PtyOptions {
  std::string program{};          // path of the executable
  std::vector<std::string> args{};  // without the program itself
  std::string cwd{};              // working directory; empty: the test's own
  // "NAME=value" added to (or replacing in) the test's environment; "NAME="
  // empties a variable. The defaults give a UTF-8 xterm; entries of `env`
  // come after them and win.
  std::vector<std::string> base_env = {"TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL=", "LC_CTYPE="};
  std::vector<std::string> env{};
  int rows = 25;
  int cols = 80;
};

struct PtySession {
  int master = -1;
  int slave = -1;   // kept open to read the terminal's mode after the exit
  pid_t pid = -1;
  bool exited = false;
  bool settled = false;  // after the exit: all the program wrote has reached the emulator
  int status = 0;   // as from waitpid
  struct termios before {};
  VTerm* vt = nullptr;
  int rows = 25;
  int cols = 80;
  int bells = 0;            // bells the terminal has rung
  // Terminal properties the program has set through escape sequences.
  std::string title;        // window title or icon name
  bool cursor_visible = true;
  bool altscreen = false;
  bool reverse = false;     // the whole screen in reverse video
  int mouse = 0;            // mouse reporting mode, 0 for none
  std::string raw;          // every byte the program wrote, for diagnostics
  PtySession() = default;
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;
  ~PtySession();  // kills a program still running, frees the emulator
};

// Starts the program. False (with a message on stderr) when that fails.
bool pty_start(PtySession& s, const PtyOptions& options);

// Bytes as typed on the keyboard.
void pty_send(PtySession& s, std::string_view bytes);
// The bytes an xterm sends for some keys.
namespace keys {
inline constexpr std::string_view kEnter = "\r";
inline constexpr std::string_view kBackspace = "\x7f";
inline constexpr std::string_view kEscape = "\x1b";
inline constexpr std::string_view kCtrlC = "\x03";
inline constexpr std::string_view kUp = "\x1b[A";
inline constexpr std::string_view kDown = "\x1b[B";
inline constexpr std::string_view kRight = "\x1b[C";
inline constexpr std::string_view kLeft = "\x1b[D";
inline constexpr std::string_view kHome = "\x1b[H";
inline constexpr std::string_view kEnd = "\x1b[F";
inline constexpr std::string_view kInsert = "\x1b[2~";
inline constexpr std::string_view kDelete = "\x1b[3~";
inline constexpr std::string_view kPageUp = "\x1b[5~";
inline constexpr std::string_view kPageDown = "\x1b[6~";
inline constexpr std::string_view kF1 = "\x1bOP";
inline constexpr std::string_view kF2 = "\x1bOQ";
inline constexpr std::string_view kF5 = "\x1b[15~";
inline constexpr std::string_view kF10 = "\x1b[21~";
}  // namespace keys

// Sends a signal to the program.
void pty_signal(PtySession& s, int sig);
// Changes the terminal's size (the program gets SIGWINCH).
void pty_resize(PtySession& s, int rows, int cols);

// Reads what the program wrote for up to `seconds` and feeds the emulator.
void pty_pump(PtySession& s, double seconds);
// Waits until pred() holds, reading output meanwhile. False after the
// time-out, or when the program has exited and pred() still does not hold.
bool pty_wait_until(PtySession& s, const std::function<bool()>& pred, double timeout = kDefaultTimeout);
// Waits until the text (UTF-8) stands on one line of the screen.
bool pty_wait_for_text(PtySession& s, std::string_view text, double timeout = kDefaultTimeout);
// Waits for the program's end and reads all its output. False after the time-out.
bool pty_wait_exit(PtySession& s, double timeout = kDefaultTimeout);

// One line of the screen as UTF-8, trailing blanks removed.
std::string pty_row(const PtySession& s, int line);
// All lines, each ended with "\n" (for failure messages).
std::string pty_screen_text(const PtySession& s);
// The text of one cell as UTF-8 ("" for an empty cell).
std::string pty_cell_text(const PtySession& s, int col, int line);
bool pty_cell_bold(const PtySession& s, int col, int line);
// One colour of a cell as the terminal holds it: its own default, an index
// of its 256-colour palette, or red, green and blue.
struct PtyColour {
  enum Kind { kDefault, kIndexed, kRgb } kind = kDefault;
  int index = 0;
  int r = 0, g = 0, b = 0;
  bool operator==(const PtyColour&) const = default;
};
PtyColour pty_cell_foreground(const PtySession& s, int col, int line);
PtyColour pty_cell_background(const PtySession& s, int col, int line);
// The terminal's cursor.
int pty_cursor_col(const PtySession& s);
int pty_cursor_line(const PtySession& s);

bool pty_has_exited(PtySession& s);  // without waiting
// The exit code, or -1 when the program did not exit normally.
int pty_exit_code(const PtySession& s);
// The signal that ended the program, or 0.
int pty_exit_signal(const PtySession& s);
// True when the terminal's mode after the program is the one before it.
bool pty_termios_unchanged(const PtySession& s);
// The differences of the terminal's mode, for failure messages.
std::string pty_termios_diff(const PtySession& s);

// Closes the master side: the terminal hangs up (the program, the session
// leader, gets SIGHUP; its reads end). Only waits work afterwards.
void pty_hang_up(PtySession& s);

// What a program may have left changed in the terminal emulator beyond the
// screen's text: a title, a hidden cursor, the alternate screen, reverse
// video, mouse reporting, a pen still bold or reversed, autowrap off. Empty
// when none. Call it after reading the screen: it writes probe characters
// on the emulated screen to see whether a line still wraps.
std::string pty_terminal_oddities(PtySession& s);

}  // namespace testsupport
