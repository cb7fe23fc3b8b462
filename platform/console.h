// The text console: an 80-column screen model with the DOS
// text-mode rules, drawn on a terminal by difference, written as a readable
// transcript when no terminal is there, or kept in memory for tests.
//
// All texts handed to the console are bytes in code page 437. Only 7 (bell),
// 8 (backspace), 10 (line feed) and 13 (carriage return) act as controls;
// every other code is a glyph, so no byte of a user's file can ever reach the
// terminal as an escape sequence.
//
// Columns and lines count from 1.
//
// Modes:
// - Terminal: the model is drawn at the flush points (before every key read,
//   at con_tick at most every few tens of milliseconds, at console_close).
//   Until the first con_clear the output is a plain stream at the terminal's
//   own position; from then on the terminal shows the model, by difference.
//   The model is 80 by 25 whatever the terminal's size: a smaller terminal
//   shows a view of it (terminal.h). When the keyboard is a terminal and the
//   output is not, the console draws and reads through /dev/tty and writes
//   the transcript to the output at the same time, whole lines only.
// - Transcript: the texts line by line in the locale's character set, no
//   escape sequence, progress output left out (see transcript.h).
// - Memory: the model only; the answers come from ConsoleOptions::input.
//
// Input: keys are read in raw mode (for that one read only) when the input
// is a terminal; otherwise each answer is one line of input (batch). Lines
// are read with line_input.h, on a terminal with the line editor. Lines from a file
// or pipe are in the locale's character set and are turned into code page
// 437; ConsoleOptions::input (Memory mode) is code page 437 as it stands. At
// the end of input (end of file, the terminal's end-of-input key, a hang-up
// while the keyboard is read) both reads throw ProgramExit (exit.h) with
// end_of_input set and the message in ConsoleOptions::end_of_input; a
// program may catch it and finish its work instead.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console_state.h"
#include "platform/cp437.h"
#include "platform/screen.h"

namespace platform {

struct ConsoleOptions {
  // Detect picks Terminal or Transcript from the file descriptors, TERM
  // and the terminal's width; tests pass Memory.
  bool detect = true;
  ConsoleMode mode = ConsoleMode::Memory;
  int in_fd = 0;
  int out_fd = 1;
  std::string input{};  // Memory mode: the answers, one per line, code page 437
  // The message that ends the program at the end of input (code page 437,
  // lines separated by "\n"); the program's own text.
  std::string end_of_input{};
  // The characters a typed line keeps; at the limit the line editor rings
  // the bell, and a longer batch line is cut.
  size_t max_line_length = kMaxLineLength;
  // A line read gives its text in UTF-8, every character kept, instead of
  // code page 437 (Memory mode: the input is UTF-8 then too).
  bool lines_utf8 = false;
};

// Opens the console: sets the mode, the screen height and, on a terminal,
// the handlers that restore the terminal on every way out.
void console_open(Console& con, const ConsoleOptions& options);
// Final flush; on a terminal resets attributes, leaves the text and the
// cursor where the model has them and restores the terminal's mode. Safe to
// call more than once.
void console_close(Console& con);

void con_clear(Console& con);      // clear the screen, cursor to 1,1
void con_clear_eol(Console& con);  // clear from the cursor to the end of the line
int con_col(const Console& con);
int con_line(const Console& con);
void con_goto(Console& con, int col, int line);
void con_put(Console& con, uint8_t c);                 // one character (or control)
// One character that code page 437 has no code for: the model holds "?"
// for it and remembers it, and the terminal and the transcript show it
// (in UTF-8; "?" under another locale).
void con_put_wide(Console& con, char32_t ch);
// One character given by its code point: its code page 437 code where it
// has one exactly (con_put), else con_put_wide.
void con_put_char(Console& con, char32_t ch);
// One character (not a control) at the cursor, which stays where it is: the
// last column of the last line is written without a scroll. For a line
// being edited, which the transcript leaves out; on a terminal the model is
// drawn from then on (as after con_clear).
void con_put_still(Console& con, char32_t ch);
void con_write(Console& con, std::string_view text);   // characters in order
void con_writeln(Console& con, std::string_view text = {});  // text, CR, LF
void con_write_number(Console& con, long value, int width);  // right-aligned
void con_high(Console& con);    // high intensity on
void con_normal(Console& con);  // back to the start-up attribute

// Output written while progress is on (the progress number and bar) goes to
// the model but is left out of the transcript.
void con_progress(Console& con, bool on);

// Call during long work, at each step a person may want to see (a grown
// progress bar, a comment done): draws the changes when the last drawing is
// more than a few tens of milliseconds ago. One clock reading otherwise.
void con_tick(Console& con);
void con_flush(Console& con);

// One key without echo. A plain key gives its code page 437 code ("?"
// without one) and leaves its character in Console::key_char; a function
// or cursor key gives 0, and the next call its PC scan code. On a terminal
// its end-of-input key (Ctrl-D) is the end of input, as in a line read.
int con_read_key(Console& con);
// con_read_key for a program that finishes its work at the end of input:
// the key, or nothing where con_read_key would end the program.
std::optional<int> con_read_key_or_end(Console& con);
// Drops the keys already waiting (on a terminal; batch input keeps its lines).
void con_discard_keys(Console& con);
// The next line of batch input, without its line end, in code page 437 or
// UTF-8 (ConsoleOptions::lines_utf8), not shown; for line_input.h.
std::string con_next_batch_line(Console& con);
// The model as it stands, for con_restore.
Screen con_snapshot(const Console& con);
// Puts back a model kept before (a question written over the screen and
// taken back); the terminal follows at the next drawing.
void con_restore(Console& con, const Screen& screen);
// True once the input has ended for good (end of file, hang-up): nothing
// more can be asked. The terminal's end-of-input key alone does not end it.
bool con_input_ended(const Console& con);

// What a program may ask of the console's settings.
Charset con_charset(const Console& con);        // the terminal's (the locale's) character set
bool con_lines_utf8(const Console& con);        // line reads give UTF-8 (ConsoleOptions::lines_utf8)
bool con_draws_terminal(const Console& con);    // the model is drawn on a terminal (Terminal mode)

}  // namespace platform
