// The model of the DOS text screen: 80 columns, up to 25 lines, per cell a
// code page 437 character and whether it is high intensity, and the cursor.
// Writing in column 80 moves to column 1 of the next line; a line feed on the
// last line, or a wrap there, scrolls the screen up by one line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct Cell {
  uint8_t ch = ' ';
  bool bright = false;
};

struct Screen {
  static constexpr int width = 80;
  int height = 25;
  std::vector<Cell> cells = std::vector<Cell>(width * 25);
  int col = 1;   // cursor, from 1
  int line = 1;  // cursor, from 1
  bool bright = false;  // attribute for the next characters
};

void screen_reset(Screen& s, int height);                  // blank, cursor 1,1
void screen_put(Screen& s, uint8_t c);                     // DOS TTY rules
void screen_clear_eol(Screen& s);
void screen_goto(Screen& s, int col, int line);            // clamped to the screen
const Cell& screen_cell(const Screen& s, int col, int line);
// The characters of one line (code page 437), trailing blanks removed.
std::string screen_row(const Screen& s, int line);

}  // namespace platform
