// The console's state, shared by the console (console.h), its two ways of
// showing the model, the terminal (terminal.h) and the transcript
// (transcript.h), and its line reads (line_input.h, line_view.h). Only those
// touch it: programs go through the functions of console.h; tests read
// `screen`.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/exit.h"
#include "platform/screen.h"

namespace platform {

// At the end of input both reads throw platform::ProgramExit (exit.h) with
// the exit code kEndOfInputExit and the message the program handed in
// (ConsoleOptions::end_of_input).
inline constexpr int kEndOfInputExit = 4;
// The longest typed line unless the program says otherwise
// (ConsoleOptions::max_line_length): the rest of a longer one is dropped.
inline constexpr size_t kMaxLineLength = 255;

enum class ConsoleMode {
  Memory,      // model only; input from ConsoleOptions::input, one answer per line
  Terminal,    // model drawn with ECMA-48 sequences; keys read in raw mode
  Transcript,  // plain text line by line; input read by lines
};

// The transcript's current line (Transcript mode).
struct TranscriptLine {
  std::string text;  // code page 437, as far as written
  std::u32string wide;  // per character of text: the one it stands for (Cell::wide), or 0
  size_t pos = 0;    // where the next character goes
  size_t sent = 0;   // characters of text already written out
  std::string out;   // bytes waiting to be written to Console::transcript_fd
};

// What the terminal shows (Terminal mode); see terminal.h.
struct TerminalState {
  bool screen_mode = false;  // after the first clear: the model is drawn
  bool full_redraw = true;   // the terminal's contents are unknown
  Screen shown;              // what is on the terminal in screen mode
  bool bold = false;         // the terminal's attribute in stream mode
  bool bell = false;         // a bell waits for the next drawing
  int rows = 25;
  int cols = 80;
  bool restored = false;     // console_close has run
  bool raw = false;          // the keyboard is in raw mode (RawKeyboard)
  int top = 1;               // model line shown on the terminal's first line
  bool own_tty = false;      // out_fd and in_fd are /dev/tty, opened by the console
};

// The console's state (see above).
struct Console {
  ConsoleMode mode = ConsoleMode::Memory;
  Screen screen;
  int in_fd = 0;
  int out_fd = 1;
  // Where the transcript goes: out_fd in Transcript mode; standard output
  // beside a terminal drawn through /dev/tty; -1 for none.
  int transcript_fd = -1;
  bool editing = false;             // a line is being edited: the transcript waits for the answer
  Charset charset = Charset::Utf8;
  bool progress = false;
  bool key_tty = false;             // keys from a terminal in raw mode
  int eof_key = -1;                 // the terminal's end-of-input key (Ctrl-D), -1 for none
  int pending_scan = -1;            // scan code waiting after a 0
  char32_t key_char = 0;            // the character of the last plain key read (its code point)
  std::string input;                // Memory/batch input not yet consumed
  size_t input_pos = 0;
  bool input_eof = false;           // the input has ended (end of file, hang-up): nothing more can be read
  std::string keybuf;               // terminal: bytes read but not yet decoded
  std::string out;                  // bytes waiting to be written to out_fd
  TranscriptLine transcript;
  TerminalState term;
  int64_t last_draw_ns = 0;
  std::string end_of_input;         // the program's message at the end of input, code page 437
  size_t max_line_length = kMaxLineLength;  // characters a line read keeps
  bool lines_utf8 = false;          // a line read gives UTF-8 instead of code page 437
  std::vector<std::u32string> history;  // this run's typed lines, for Up and Down
  std::vector<std::u32string> offered;  // the next line read's suggestions, best first (con_offer_lines)
};

// What a read throws at the end of input: kEndOfInputExit and the program's
// message in the console's character set.
inline ProgramExit end_of_input_exit(const Console& con) {
  return ProgramExit{kEndOfInputExit, cp437_to_message(con.end_of_input, con.charset), true};
}

}  // namespace platform
