// Placeholder until the run-time error report is built.
#include "platform/exit.h"

namespace platform {
int runtime_error_code(int, int fallback) { return fallback; }
void runtime_error(int code, std::string_view place) {
  throw ProgramExit{code, "Runtime error " + std::to_string(code) + " at " + std::string(place)};
}
}  // namespace platform
