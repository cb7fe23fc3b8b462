// A line being edited, on the console's screen model: where its first
// character stands, which part of it the screen shows, and the drawing of a
// change by what differs.
//
// The text runs on from its first character across the lines of the model
// (80 columns each). A text longer than the screen shows the part around the
// cursor: when the cursor leaves the bottom line the screen scrolls up (as
// typing on the last line does), when it leaves the top the text moves down
// in the screen (the lines that held what stood before the text, scrolled off
// long ago, are blank then). A text whose end was on the screen keeps its end
// in view while it grows, as far as the cursor stays on the screen. Nothing
// of the text is ever written past the last line's last column, so the
// screen scrolls only when the view asks for it.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

struct Console;

struct LineView {
  long line = 1;         // line of character 0 when the screen had scrolled `scrolled` lines
  int col = 1;           // (a line of 0 or less lies above the screen)
  long scrolled = 0;
  std::u32string shown;  // the text as the model shows it
};

// How many characters from the start a and b have in common.
size_t common_length(const std::u32string& a, const std::u32string& b);

// The view of `text`, which the model shows right before its cursor.
LineView line_view_start(const Console& con, std::u32string text);
// Draws `text` where it differs from what the view shows, moves the view so
// that the cursor (0..text.size()) is on the screen, and puts the model's
// cursor there.
void line_view_update(Console& con, LineView& view, const std::u32string& text, size_t cursor);

}  // namespace platform
