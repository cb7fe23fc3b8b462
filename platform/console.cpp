// Placeholder until the console is built.
#include "platform/console.h"

namespace platform {
void console_open(Console&, const ConsoleOptions&) {}
void console_close(Console&) {}
void con_clear(Console&) {}
void con_clear_eol(Console&) {}
int con_col(const Console& con) { return con.screen.col; }
int con_line(const Console& con) { return con.screen.line; }
void con_goto(Console&, int, int) {}
void con_put(Console&, uint8_t) {}
void con_write(Console&, std::string_view) {}
void con_writeln(Console&, std::string_view) {}
void con_write_number(Console&, long, int) {}
void con_high(Console&) {}
void con_normal(Console&) {}
void con_progress(Console&, bool) {}
void con_tick(Console&) {}
void con_flush(Console&) {}
int con_read_key(Console&) { return 13; }
void con_discard_keys(Console&) {}
std::string con_read_line(Console&) { return {}; }
}  // namespace platform
