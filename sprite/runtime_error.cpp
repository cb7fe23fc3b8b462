#include "sprite/runtime_error.h"

#include <cerrno>
#include <unistd.h>

namespace sprite {

std::string runtime_error_line(int code, std::string_view place) {
  std::string line = "Runtime error " + std::to_string(code) + " at ";
  line += place;
  line += "\r\n";
  return line;
}

int report_runtime_error(int code, std::string_view place) {
  std::string line = runtime_error_line(code, place);
  std::size_t done = 0;
  while (done < line.size()) {
    ssize_t n = ::write(2, line.data() + done, line.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return code;
}

int close_standard_output(int code) {
  const bool failed = ::close(1) != 0 && errno != EINTR;
  if (failed && code != platform::kDiskWriteError && code != platform::kHeapOverflow) return report_runtime_error(platform::kDiskWriteError, "close of standard output");
  return code;
}

}  // namespace sprite
