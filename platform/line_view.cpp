// The edited line on the screen model.
#include "platform/line_view.h"

#include <algorithm>

#include "platform/console.h"

namespace platform {

namespace {

constexpr long kWidth = Screen::width;

// The screen line and column of slot i: character i, or the place after the
// last one.
void position(const Console& con, const LineView& v, size_t i, long& line, int& col) {
  const long offset = v.col - 1 + static_cast<long>(i);
  line = v.line - (con.screen.scrolled - v.scrolled) + offset / kWidth;
  col = static_cast<int>(offset % kWidth) + 1;
}

long line_of(const Console& con, const LineView& v, size_t i) {
  long line = 0;
  int col = 1;
  position(con, v, i, line, col);
  return line;
}

// The first slot on a screen line (0 when the text starts further down).
size_t first_on_line(const Console& con, const LineView& v, long line) {
  const long index = (line - line_of(con, v, 0)) * kWidth - (v.col - 1);
  return static_cast<size_t>(std::max(0L, index));
}

// Writes the characters from `from` on, as far as the screen reaches: what
// lies above it is skipped, and the last column of the last line is written
// without the scroll that writing there brings.
void draw_from(Console& con, const LineView& v, const std::u32string& text, size_t from) {
  const long height = con.screen.height;
  from = std::max(from, first_on_line(con, v, 1));
  if (from >= text.size()) return;
  long line = 0;
  int col = 1;
  position(con, v, from, line, col);
  if (line > height) return;
  con_goto(con, col, static_cast<int>(line));
  for (size_t i = from; i < text.size(); ++i) {
    if (line == height && col == Screen::width) {
      con_put_still(con, text[i]);
      return;
    }
    con_put_char(con, text[i]);
    if (++col > Screen::width) {
      col = 1;
      ++line;
    }
  }
}

// Blanks what the old text held beyond the new one's end.
void clear_tail(Console& con, const LineView& v, size_t new_length, size_t old_length) {
  if (old_length <= new_length) return;
  long line = 0;
  int col = 1;
  position(con, v, new_length, line, col);
  const long last = std::min(line_of(con, v, old_length - 1), static_cast<long>(con.screen.height));
  for (long l = std::max(line, 1L); l <= last; ++l) {
    con_goto(con, l == line ? col : 1, static_cast<int>(l));
    con_clear_eol(con);
  }
}

// Moves the view so that the cursor is on the screen and, when the text's
// end was shown, its end too as far as the cursor allows.
void follow(Console& con, LineView& v, const std::u32string& text, size_t cursor, bool end_was_shown) {
  const long height = con.screen.height;
  const long cursor_line = line_of(con, v, cursor);
  const long end_line = line_of(con, v, cursor == text.size() ? cursor : text.size() - 1);
  long up = cursor_line > height ? cursor_line - height : 0;
  if (end_was_shown && end_line > height) up = std::max(up, std::min(end_line - height, cursor_line - 1));
  if (up > 0) {
    con_goto(con, 1, static_cast<int>(height));
    for (long k = 0; k < up; ++k) con_put(con, 10);
    draw_from(con, v, text, first_on_line(con, v, height - up + 1));
  } else if (cursor_line < 1) {
    v.line += 1 - cursor_line;
    const long first = std::max(1L, line_of(con, v, 0));
    const long last = std::min(height, line_of(con, v, text.empty() ? 0 : text.size() - 1));
    for (long l = first; l <= last; ++l) {
      con_goto(con, 1, static_cast<int>(l));
      con_clear_eol(con);
    }
    draw_from(con, v, text, 0);
  }
}

}  // namespace

size_t common_length(const std::u32string& a, const std::u32string& b) {
  const size_t n = std::min(a.size(), b.size());
  return static_cast<size_t>(std::mismatch(a.begin(), a.begin() + static_cast<long>(n), b.begin()).first - a.begin());
}

LineView line_view_start(const Console& con, std::u32string text) {
  const long linear = static_cast<long>(con.screen.line - 1) * kWidth + (con.screen.col - 1) -
                      static_cast<long>(text.size());
  // Floor division: a start above the screen has a line of 0 or less.
  const long row = linear >= 0 ? linear / kWidth : -((-linear + kWidth - 1) / kWidth);
  LineView v;
  v.line = row + 1;
  v.col = static_cast<int>(linear - row * kWidth) + 1;
  v.scrolled = con.screen.scrolled;
  v.shown = std::move(text);
  return v;
}

void line_view_update(Console& con, LineView& v, const std::u32string& text, size_t cursor) {
  const bool end_was_shown = line_of(con, v, v.shown.empty() ? 0 : v.shown.size() - 1) <= con.screen.height;
  draw_from(con, v, text, common_length(v.shown, text));
  clear_tail(con, v, text.size(), v.shown.size());
  v.shown = text;
  follow(con, v, text, cursor, end_was_shown);
  long line = 0;
  int col = 1;
  position(con, v, cursor, line, col);
  con_goto(con, col, static_cast<int>(line));
}

}  // namespace platform
