// The start and the end that the sprite tools share: the run's state and
// its sprite buffer allocated at the start, the error line, and the final
// flush of standard output.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <string_view>

#include "sprite/line_output.h"

namespace sprite {

// Allocates a tool's state (it holds the 64 KB output buffer, so it stays
// off the stack) and points its output at out_fd. Nothing after reporting
// the run-time error 203; the caller ends with platform::kHeapOverflow.
template <class State>
std::unique_ptr<State> allocate_run_state(int out_fd);

// Allocates the buffer that holds one whole sprite. On failure flushes what
// out holds, reports the run-time error 203 and returns false; the caller
// ends with platform::kHeapOverflow.
bool allocate_sprite_buffer(std::unique_ptr<std::uint8_t[]>& buffer, LineOutput& out);

// Reports the run-time error 203 for a failed allocation at the start.
int report_allocation_failure();

// The line "*** Error: " + message, CR LF, to out; when out is not a
// terminal also to standard error, so that a user whose output goes to a
// file sees it at once.
void write_error_line(LineOutput& out, std::string_view message);

// Writes the error line to standard error alone, when out is not a terminal.
void echo_error_line(const LineOutput& out, std::string_view message);

// The end of a run: flushes out and returns code, or reports the run-time
// error 101 when the output could not be written.
int finish_run(LineOutput& out, int code);

template <class State>
std::unique_ptr<State> allocate_run_state(int out_fd) {
  std::unique_ptr<State> state(new (std::nothrow) State);
  if (!state) {
    report_allocation_failure();
    return nullptr;
  }
  state->out.fd = out_fd;
  return state;
}

}  // namespace sprite
