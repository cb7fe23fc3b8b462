// The DOS text screen model.
#include "platform/screen.h"

#include <algorithm>

namespace platform {

namespace {

Cell* row_of(Screen& s, int line) { return s.cells.data() + (line - 1) * Screen::width; }

void line_feed(Screen& s) {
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
  s.col = 1;
  s.line = 1;
  s.bright = false;
  s.scrolled = 0;
}

void screen_clear(Screen& s) {
  std::fill(s.cells.begin(), s.cells.end(), Cell{});
  s.col = 1;
  s.line = 1;
}

void screen_scroll(Screen& s) {
  std::move(s.cells.begin() + Screen::width, s.cells.end(), s.cells.begin());
  std::fill(s.cells.end() - Screen::width, s.cells.end(), Cell{});
  ++s.scrolled;
}

void screen_put(Screen& s, uint8_t c) {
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
  s.cells.resize(static_cast<size_t>(Screen::width * height), Cell{});
  s.height = height;
}

const Cell& screen_cell(const Screen& s, int col, int line) {
  static const Cell blank{};
  if (col < 1 || col > Screen::width || line < 1 || line > s.height) return blank;
  return s.cells[static_cast<size_t>((line - 1) * Screen::width + col - 1)];
}

std::string screen_row(const Screen& s, int line) {
  if (line < 1 || line > s.height) return {};
  const Cell* row = s.cells.data() + (line - 1) * Screen::width;
  int end = Screen::width;
  while (end > 0 && row[end - 1].ch == ' ') --end;
  std::string text;
  text.reserve(static_cast<size_t>(end));
  for (int i = 0; i < end; ++i) text.push_back(static_cast<char>(row[i].ch));
  return text;
}

}  // namespace platform
