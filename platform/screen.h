// The model of the DOS text screen: 80 columns, up to 25 lines, per cell a
// code page 437 character and whether it is high intensity, and the cursor.
//
// The rules of the DOS teletype output: writing in column 80 moves the
// cursor to column 1 of the next line; a line feed on the last line, or a
// wrap there, scrolls the screen up by one line. Carriage return (13) goes
// to column 1, line feed (10) one line down in the same column, backspace (8)
// one column left (not beyond column 1), bell (7) leaves the screen alone.
// Every other code is a character, shown as its glyph.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct Cell {
  uint8_t ch = ' ';
  bool bright = false;
  bool cut = false;  // a view's mark for a line cut at its last column (never in a model)
  // A character that code page 437 has no code for (ch is "?" then), shown
  // as itself where the terminal can; 0 for none.
  char32_t wide = 0;
  bool operator==(const Cell&) const = default;
};

struct Screen {
  static constexpr int width = 80;
  static constexpr int max_height = 25;
  int height = 25;
  // The lines as a ring: line 1 is row `top` of cells, line 2 the next row
  // and so on around; a scroll moves `top` on instead of every cell.
  std::vector<Cell> cells = std::vector<Cell>(width * 25);
  int top = 0;
  int col = 1;   // cursor, from 1
  int line = 1;  // cursor, from 1
  bool bright = false;  // attribute for the next characters
  long scrolled = 0;    // lines scrolled off the top since the reset
  char32_t next_wide = 0;  // the character the next one put stands for (Cell::wide)
};

void screen_reset(Screen& s, int height);                  // blank, cursor 1,1, normal
void screen_clear(Screen& s);                              // blank, cursor 1,1; attribute kept
void screen_put(Screen& s, uint8_t c);                     // DOS TTY rules
void screen_put_still(Screen& s, uint8_t c);               // a character at the cursor, which stays
void screen_clear_eol(Screen& s);                          // cursor stays
void screen_goto(Screen& s, int col, int line);            // clamped to the screen
void screen_scroll(Screen& s);                             // up by one line
// Changes the number of lines (1..25); when the cursor would fall below the
// last line, the screen scrolls up so that it stays on the last line.
void screen_set_height(Screen& s, int height);
// Out-of-range positions give a blank cell.
const Cell& screen_cell(const Screen& s, int col, int line);
// The 80 cells of a line (1..height).
const Cell* screen_line_cells(const Screen& s, int line);
Cell* screen_line_cells(Screen& s, int line);
// The characters of one line (code page 437), trailing blanks removed.
std::string screen_row(const Screen& s, int line);

}  // namespace platform
