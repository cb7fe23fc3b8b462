// The run-time error report for failures that the sprite tools do not handle
// themselves: "Runtime error N at PLACE" on standard error, N as exit code.
#pragma once

#include <string>
#include <string_view>

#include "platform/exit.h"  // the error numbers

namespace sprite {

// The report line, CR LF included.
std::string runtime_error_line(int code, std::string_view place);

// Writes the report to standard error and returns code, for the caller to
// end the program with. Flush buffered output before.
int report_runtime_error(int code, std::string_view place);

}  // namespace sprite
