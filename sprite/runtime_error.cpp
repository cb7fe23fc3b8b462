/*
 * Builds the run-time error report, writes it to standard error, and turns a failed close of
 * standard output into a disk write error.
 */
#include "sprite/runtime_error.h"
#include "platform/write_all.h"

#include <cerrno>
#include <unistd.h>

namespace sprite {

std::string runtime_error_line(int code, std::string_view place) {
  std::string line = platform::runtime_error_text(code, place);
  line += "\r\n";
  return line;
}

int report_runtime_error(int code, std::string_view place) {
  platform::write_message(2, runtime_error_line(code, place));
  return code;
}

int close_standard_output(int code) {
  // An EINTR from close is not counted as a failure.
  const bool failed = ::close(1) != 0 && errno != EINTR;
  if (failed && code != platform::kDiskWriteError && code != platform::kHeapOverflow) return report_runtime_error(platform::kDiskWriteError, "close of standard output");
  return code;
}

}  // namespace sprite
