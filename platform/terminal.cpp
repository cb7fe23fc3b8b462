// Placeholder of the terminal drawing while it is being built.
#include "platform/terminal.h"

#include <unistd.h>

#include <cerrno>

#include "platform/console.h"
#include "platform/exit.h"

namespace platform {
bool terminal_usable(int) { return false; }
void terminal_size(int, int& rows, int& cols) { rows = 25; cols = 80; }
void terminal_open(Console&) {}
void terminal_close(Console& con) { write_out(con); }
void terminal_stream_put(Console&, uint8_t) {}
void terminal_stream_clear_eol(Console&) {}
void terminal_stream_goto(Console&, int, int) {}
void terminal_enter_screen_mode(Console& con) { con.term.screen_mode = true; }
void terminal_draw(Console& con) { write_out(con); }
void terminal_tick(Console&) {}
void write_out(Console& con) {
  size_t done = 0;
  while (done < con.out.size()) {
    const ssize_t n = ::write(con.out_fd, con.out.data() + done, con.out.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // the output is gone (a closed pipe): nothing more to show
    }
  }
  con.out.clear();
}
int terminal_read_key(Console& con) { throw ProgramExit{kEndOfInputExit, end_of_input_message(con.charset)}; }
void terminal_discard_keys(Console&) {}
}  // namespace platform
