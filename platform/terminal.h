// The terminal side of the console: drawing the model with ECMA-48
// sequences, the plain stream before the first clear, the terminal's mode
// and the signals that must restore it, and keys read in raw mode.
#pragma once

#include <termios.h>

#include <cstdint>

namespace platform {

struct Console;

// True when TERM is set and not "dumb".
bool terminal_type_usable();
// True when out_fd is a terminal and terminal_type_usable (any size: a
// smaller terminal shows a part of the model).
bool terminal_usable(int out_fd);
// Lines and columns of the terminal on fd (25 and 80 when unknown).
void terminal_size(int fd, int& rows, int& cols);

void terminal_open(Console& con);   // the terminal's size, the model 80 by 25
void terminal_close(Console& con);  // last drawing, attributes reset

// The handlers that restore the terminal on Ctrl-C, SIGTERM, SIGHUP and
// SIGQUIT (they restore the terminal's mode, reset the attributes and end the
// program by the same signal; a SIGHUP while the keyboard is read ends the
// input instead, as the end of a file does) and note a resize (SIGWINCH);
// installed when the output or the keyboard is a terminal, removed again at
// close.
void keyboard_open(Console& con);
void keyboard_close(Console& con);

// Stream mode (before the first clear): called before the model changes.
void terminal_stream_put(Console& con, uint8_t c);
void terminal_stream_clear_eol(Console& con);
void terminal_stream_goto(Console& con, int col, int line);
// From now on the terminal shows the model (at the first clear).
void terminal_enter_screen_mode(Console& con);
// Draws what changed since the last drawing (screen mode) and writes the
// waiting bytes; handles a resize that happened in between.
void terminal_draw(Console& con);

// At most every few tens of milliseconds: terminal_draw (con_tick).
void terminal_tick(Console& con);

// Writes con.out to the output in one go (all of it, retrying short writes).
void write_out(Console& con);

// Raw mode for the keyboard (no echo, no line buffering, CR not turned into
// LF; Ctrl-C still raises SIGINT) while it lives: for one key read, or for
// the whole of one line read, so that no key typed during the line goes to
// the terminal's own line editing. Nested guards do nothing.
struct RawKeyboard {
  explicit RawKeyboard(Console& con);
  ~RawKeyboard();
  RawKeyboard(const RawKeyboard&) = delete;
  RawKeyboard& operator=(const RawKeyboard&) = delete;
  Console& con;
  bool active = false;
  struct termios before {};
};

// One key from the terminal in raw mode: its code page 437 code (and its
// character in con.key_char), or 0 with con.pending_scan set. Ctrl-L draws the whole view again and is not given
// back. Throws ProgramExit at the end of input (the end-of-input key, a
// hang-up).
int terminal_read_key(Console& con);
void terminal_discard_keys(Console& con);

}  // namespace platform
