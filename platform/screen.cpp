// Placeholder until the screen model is built.
#include "platform/screen.h"

namespace platform {
void screen_reset(Screen& s, int height) { s = Screen{}; s.height = height; s.cells.assign(Screen::width * height, Cell{}); }
void screen_put(Screen&, uint8_t) {}
void screen_clear_eol(Screen&) {}
void screen_goto(Screen& s, int col, int line) { s.col = col; s.line = line; }
const Cell& screen_cell(const Screen& s, int col, int line) { return s.cells[(line - 1) * Screen::width + col - 1]; }
std::string screen_row(const Screen&, int) { return {}; }
}  // namespace platform
