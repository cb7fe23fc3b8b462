// The line editor of the console: a typed line with the keys a readline
// user reaches for. The console's line reads (line_input.h) echo it through
// the screen model.
//
// The editing itself (line_edit_key) is pure: a key changes the text and the
// cursor, and says whether the line is done. The text is held as characters
// (code points), whatever code page the line is given back in. Keys: a
// control key's code (below 32), a typed character's code point, or 0 and a
// scan code (keys.h):
//   printable characters   inserted at the cursor (not 127 nor the C1
//                          controls 128..159); Tab inserted as a blank
//   Left, Right / Ctrl-B, Ctrl-F     one character
//   Home, Ctrl-A / End, Ctrl-E       to the start / to the end
//   Backspace / Delete               the character before / at the cursor
//   Ctrl-U / Ctrl-K                  everything before / from the cursor
//   Ctrl-W                           the word before the cursor (and the
//                                    blanks behind it)
//   Up, Ctrl-P / Down, Ctrl-N        through the earlier lines of this run;
//                                    Down past the newest gives back the line
//                                    being typed
//   pasted text (between the paste marks of a bracketed paste) is taken
//   whole: its line breaks and tabs become blanks, other controls are dropped
//   Enter ends the line, Escape ends the editing with the text as it stands.
// At the length limit a character is not taken and the bell rings (once per
// paste). Every other key does nothing.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

struct LineEdit {
  std::u32string text;  // the characters typed
  size_t cursor = 0;    // 0..text.size()
  size_t max_length = 255;
  const std::vector<std::u32string>* history = nullptr;  // oldest first
  size_t history_pos = 0;   // history->size(): the line being typed
  std::u32string draft;     // the line being typed while an earlier one is shown
  bool pasting = false;
  bool paste_full = false;  // the bell has rung for this paste
  bool bell = false;        // set by a key that hit the limit
};

enum class EditStep { Continue, Enter, Escape };

// Starts the editing of `text` with the cursor at its end.
void line_edit_start(LineEdit& e, std::u32string text, size_t max_length,
                     const std::vector<std::u32string>* history);
// One key: code, and scan when code is 0.
EditStep line_edit_key(LineEdit& e, char32_t code, int scan);
// True for a code that is a character to insert, not a control.
bool line_edit_printable(char32_t code);

// What a line read gives back (line_input.h, con_edit_line).
struct LineRead {
  std::string text;      // code page 437, or UTF-8 (ConsoleOptions::lines_utf8)
  size_t cursor = 0;     // in characters
  bool escaped = false;  // ended by Escape, not Enter
};

}  // namespace platform
