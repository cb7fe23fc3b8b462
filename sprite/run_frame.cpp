/*
 * The shared start and end of a sprite tool run: the sprite buffer is allocated with nothrow new
 * so that failure becomes platform::kHeapOverflow, error lines also go to standard error when
 * output is redirected, and the closing flush maps a failed write to platform::kDiskWriteError.
 */
#include "sprite/run_frame.h"

#include <string>
#include <unistd.h>

#include "sprite/runtime_error.h"
#include "sprite/sprite_header.h"
#include "platform/write_all.h"

namespace sprite {

namespace {

constexpr std::string_view kAllocationPlace = "allocation of the sprite buffer";

std::string error_line(std::string_view message) {
  std::string line = "*** Error: ";
  line += message;
  return line;
}

}  // namespace

int report_allocation_failure() { return report_runtime_error(platform::kHeapOverflow, kAllocationPlace); }

bool allocate_sprite_buffer(std::unique_ptr<std::uint8_t[]>& buffer, LineOutput& out) {
  buffer.reset(new (std::nothrow) std::uint8_t[SPRITE_BUFFER_SIZE]);
  if (buffer) return true;
  // Flushed first so that listing lines already buffered appear before the error report on
  // standard error.
  flush_output(out);
  report_allocation_failure();
  return false;
}

void echo_error_line(const LineOutput& out, std::string_view message) {
  if (::isatty(out.fd) != 1) platform::write_message(2, error_line(message) + "\r\n");
}

void write_error_line(LineOutput& out, std::string_view message) {
  write_line(out, error_line(message));
  echo_error_line(out, message);
}

int finish_run(LineOutput& out, int code) {
  if (!flush_output(out)) return report_runtime_error(platform::kDiskWriteError, "write of standard output");
  return code;
}

}  // namespace sprite
