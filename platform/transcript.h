// The transcript: what the console shows, as plain lines of text in the
// locale's character set, for logs and batch runs. No escape sequence and no
// control byte other than the line end is ever written.
//
// The current line is kept as text until the cursor leaves it:
// - characters go at the transcript position, which follows the cursor's
//   column (a carriage return goes back to where the model line began,
//   backspace one back, a cursor move on the same line moves along), so
//   text written over text on the same line replaces it, as on the screen;
// - a line feed ends the line (an empty one too: the screen shows an empty
//   line); a cursor move to another line and "clear the screen" end it when
//   it holds text;
// - a wrap at column 80 does not end it: a text is kept whole on one line;
// - output written while progress is on is left out entirely.
// In Transcript mode the line so far is written out before a key is read,
// so that a person sees the prompt; text written afterwards over that part
// starts a new line. Beside a terminal (the transcript on standard output)
// only whole lines are written. A line edited on a terminal goes into the
// transcript once, as finally typed (transcript_answer).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct Console;

// Each is called before the model changes (they read its cursor).
void transcript_put(Console& con, uint8_t c);
void transcript_goto(Console& con, int col, int line);
void transcript_clear(Console& con);
void transcript_clear_eol(Console& con);
// Writes out the current line so far (no line end).
void transcript_send_partial(Console& con);
// Ends a line that holds text (at close).
void transcript_finish(Console& con);
// A typed answer as it was finally typed, at the transcript's position
// (the line editor keeps the transcript out of its echo). `shown`: the
// answer is on the transcript's own terminal already (typed there with its
// echo), so the line so far counts as written out.
void transcript_answer(Console& con, std::u32string_view text, bool shown);
// Writes the waiting transcript bytes to Console::transcript_fd.
void transcript_write_out(Console& con);

}  // namespace platform
