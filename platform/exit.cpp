// The run-time error report: failures that the program does not handle
// itself end it with a Turbo-style error number and the place of the failure.
#include "platform/exit.h"

#include <cerrno>

namespace platform {

int runtime_error_code(int err, int fallback) {
  switch (err) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EEXIST:
      return kAccessDenied;
    case EBADF:
      return kFileNotOpen;
    case ENOMEM:
      return kHeapOverflow;
    default:
      return fallback;
  }
}

std::string runtime_error_text(int code, std::string_view place) {
  std::string text = "Runtime error " + std::to_string(code) + " at ";
  text += place;
  return text;
}

void runtime_error(int code, std::string_view place) {
  // Buffered output is flushed by the catcher in main() before it reports.
  throw ProgramExit{code, runtime_error_text(code, place)};
}

}  // namespace platform
