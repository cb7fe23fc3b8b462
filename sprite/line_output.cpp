#include "sprite/line_output.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace sprite {

bool flush_output(LineOutput& out) {
  std::size_t done = 0;
  while (!out.failed && done < out.used) {
    ssize_t n = ::write(out.fd, out.data + done, out.used - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      out.failed = true;
      out.error = errno;
    } else if (n == 0) {
      out.failed = true;
      out.error = EIO;
    } else {
      done += static_cast<std::size_t>(n);
    }
  }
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
