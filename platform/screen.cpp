// The DOS text screen model.
#include "platform/screen.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// The row of cells that holds a line.
int row_index(const Screen& s, int line) {
  const int row = s.top + line - 1;
  return row < s.height ? row : row - s.height;
}

Cell* row_of(Screen& s, int line) { return s.cells.data() + row_index(s, line) * Screen::width; }
const Cell* row_of(const Screen& s, int line) { return s.cells.data() + row_index(s, line) * Screen::width; }

// A blank line, copied in one go where a line is cleared.
struct BlankLine {
  Cell cells[Screen::width];
};
const BlankLine kBlankLine{};

// Clears one row by copying kBlankLine, whose 80 default cells are each a normal space.
void blank_row(Cell* row) { std::memcpy(static_cast<void*>(row), kBlankLine.cells, sizeof kBlankLine.cells); }

// Rows in line order again: top back to 0.
void unroll(Screen& s) {
  if (s.top == 0) return;
  // Puts row `top` first so that line n is row n - 1; screen_set_height needs this order because
  // resize adds or drops cells only at the end.
  std::rotate(s.cells.begin(), s.cells.begin() + s.top * Screen::width, s.cells.end());
  s.top = 0;
}

void line_feed(Screen& s) {
  // On the last line the cursor line stays at height, and the scroll brings a blank line under it.
  if (s.line < s.height) {
    ++s.line;
  } else {
    screen_scroll(s);
  }
}

}  // namespace

void screen_reset(Screen& s, int height) {
  s.height = std::clamp(height, 1, Screen::max_height);
  s.cells.assign(static_cast<size_t>(Screen::width * s.height), Cell{});
  s.top = 0;
  s.col = 1;
  s.line = 1;
  s.bright = false;
  s.scrolled = 0;
}

void screen_clear(Screen& s) {
  std::fill(s.cells.begin(), s.cells.end(), Cell{});
  s.top = 0;
  s.col = 1;
  s.line = 1;
}

void screen_scroll(Screen& s) {
  // The first line's row becomes the last line, blank.
  blank_row(row_of(s, 1));
  s.top = s.top + 1 < s.height ? s.top + 1 : 0;
  ++s.scrolled;
}

void screen_put(Screen& s, uint8_t c) {
  if (c > 13) {  // a character: the common case
    row_of(s, s.line)[s.col - 1] = Cell{c, s.bright, false, s.next_wide};
    if (++s.col > Screen::width) {
      s.col = 1;
      line_feed(s);
    }
    return;
  }
  // Codes 0-6, 9, 11 and 12 fall out of this switch and are drawn as glyphs, with the same wrap as
  // other characters.
  switch (c) {
    case 7:
      return;
    case 8:
      if (s.col > 1) --s.col;
      return;
    case 10:
      line_feed(s);
      return;
    case 13:
      s.col = 1;
      return;
    default:
      break;
  }
  screen_put_still(s, c);
  if (++s.col > Screen::width) {
    s.col = 1;
    line_feed(s);
  }
}

void screen_put_still(Screen& s, uint8_t c) { row_of(s, s.line)[s.col - 1] = Cell{c, s.bright, false, s.next_wide}; }

void screen_clear_eol(Screen& s) {
  Cell* row = row_of(s, s.line);
  std::fill(row + s.col - 1, row + Screen::width, Cell{});
}

void screen_goto(Screen& s, int col, int line) {
  s.col = std::clamp(col, 1, Screen::width);
  s.line = std::clamp(line, 1, s.height);
}

void screen_set_height(Screen& s, int height) {
  height = std::clamp(height, 1, Screen::max_height);
  while (s.line > height) {
    screen_scroll(s);
    --s.line;
  }
  unroll(s);
  // Growing adds blank lines at the bottom; shrinking drops the last lines, which are already
  // scrolled away when the cursor was below.
  s.cells.resize(static_cast<size_t>(Screen::width * height), Cell{});
  s.height = height;
}

const Cell& screen_cell(const Screen& s, int col, int line) {
  static const Cell blank{};
  // Out-of-range positions get one shared static blank cell, so no bounds check is needed by the
  // caller.
  if (col < 1 || col > Screen::width || line < 1 || line > s.height) return blank;
  return row_of(s, line)[col - 1];
}

const Cell* screen_line_cells(const Screen& s, int line) { return row_of(s, line); }
Cell* screen_line_cells(Screen& s, int line) { return row_of(s, line); }

std::string screen_row(const Screen& s, int line) {
  if (line < 1 || line > s.height) return {};
  const Cell* row = row_of(s, line);
  // Trailing spaces are cut from the end; a line of only spaces gives "".
  int end = Screen::width;
  while (end > 0 && row[end - 1].ch == ' ') --end;
  std::string text;
  text.reserve(static_cast<size_t>(end));
  for (int i = 0; i < end; ++i) text.push_back(static_cast<char>(row[i].ch));
  return text;
}

}  // namespace platform
