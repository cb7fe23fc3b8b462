// The run-time error report for failures that the sprite tools do not handle
// themselves: "Runtime error N at PLACE" on standard error, N as exit code.
#pragma once

#include <string>
#include <string_view>

namespace sprite {

inline constexpr int RT_FILE_NOT_FOUND = 2;
inline constexpr int RT_PATH_NOT_FOUND = 3;
inline constexpr int RT_ACCESS_DENIED = 5;
inline constexpr int RT_DISK_READ = 100;
inline constexpr int RT_DISK_WRITE = 101;
inline constexpr int RT_FILE_NOT_OPEN = 103;
inline constexpr int RT_HEAP_OVERFLOW = 203;

// The report line, CR LF included.
std::string runtime_error_line(int code, std::string_view place);

// Writes the report to standard error and returns code, for the caller to
// end the program with. Flush buffered output before.
int report_runtime_error(int code, std::string_view place);

}  // namespace sprite
