/*
 * Buffers text in the LineOutput's 64 KB block and writes it out when the block is full or
 * flushed; once a write has failed, buffered bytes are discarded instead of written.
 */
#include "sprite/line_output.h"
#include "platform/write_all.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace sprite {

bool flush_output(LineOutput& out) {
  if (!out.failed && !platform::write_all(out.fd, out.data, out.used)) {
    out.failed = true;
    out.error = errno;
  }
  // Emptied even after a failure, so the buffer never overflows and later text is simply dropped.
  out.used = 0;
  return !out.failed;
}

void write_text(LineOutput& out, std::string_view text) {
  while (!text.empty()) {
    if (out.used == LINE_OUTPUT_SIZE) flush_output(out);
    std::size_t n = std::min(text.size(), LINE_OUTPUT_SIZE - out.used);
    std::memcpy(out.data + out.used, text.data(), n);
    out.used += n;
    text.remove_prefix(n);
  }
}

void write_line(LineOutput& out, std::string_view text) {
  write_text(out, text);
  write_text(out, "\r\n");
}

}  // namespace sprite
