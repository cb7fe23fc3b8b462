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

// The last step of a run that ended with code: closes standard output, where
// a write that the system deferred can still fail. Such a failure turns the
// end into the run-time error 101, unless the run already ended with a
// run-time error report (101 or 203).
int close_standard_output(int code);

}  // namespace sprite
