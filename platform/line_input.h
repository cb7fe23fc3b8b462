// The console's line reads: an answer typed with echo through the screen
// model, ended by Enter, which moves the cursor to the next line. Only the
// first max_line_length characters count (ConsoleOptions); the text comes
// back in code page 437, or in UTF-8 with ConsoleOptions::lines_utf8.
//
// On a terminal keyboard the line is edited with the keys of
// line_editor.h. Where the terminal shows the model, the model is the echo
// (line_view.h keeps a line longer than the screen in view). On a terminal
// without escape sequences (TERM dumb or unset), where the transcript is
// what the user sees, the typed characters are echoed as plain text, a
// character taken back as backspace, blank, backspace, and only the keys
// that leave the cursor at the end of the line work. The transcript gets
// the answer as it was finally typed. Batch input: each read takes the next
// line, shown as if typed.
#pragma once

#include <string>
#include <vector>

#include "platform/line_editor.h"

namespace platform {

struct Console;

std::string con_read_line(Console& con);
// Lines that the next line read offers on Up before this run's earlier
// answers, best first (Down goes back); in the encoding of a line read
// (UTF-8 with ConsoleOptions::lines_utf8, else code page 437). They are
// dropped once a line has been read (Enter, or a line of batch input).
void con_offer_lines(Console& con, const std::vector<std::string>& lines);
// con_read_line that also ends at Escape (on a terminal): read.text and
// read.cursor start the editing and give back the text as it stands; with
// read.escaped the screen's cursor stands right after the text, and a
// further call with the same read goes on editing it. Batch input has no
// Escape: each call takes the next line.
void con_edit_line(Console& con, LineRead& read);
// con_edit_line for a program that finishes its work at the end of input:
// false where con_edit_line would end the program.
bool con_edit_line_or_end(Console& con, LineRead& read);

}  // namespace platform
