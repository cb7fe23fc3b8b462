// Ways out of a program that unwind to main(): main() catches ProgramExit,
// flushes what the program has written, restores the terminal, prints the
// message on standard error (if any) and returns the code.
#pragma once

#include <string>
#include <string_view>

namespace platform {

struct ProgramExit {
  int code = 0;
  std::string message;  // for standard error; empty for none
  // The console's input has ended at a read (end of file, the terminal's
  // end-of-input key, a hang-up): a program may finish its work instead.
  bool end_of_input = false;
};

// The run-time error report for failures that the program does not handle
// itself, with the Turbo-style numbers: "Runtime error N at PLACE".
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kAccessDenied = 5;
inline constexpr int kDiskReadError = 100;
inline constexpr int kDiskWriteError = 101;
inline constexpr int kFileNotOpen = 103;
inline constexpr int kHeapOverflow = 203;

// The report's text, "Runtime error N at PLACE", without a line end.
std::string runtime_error_text(int code, std::string_view place);
// Maps an errno value of a failed open, read or write to the number above.
int runtime_error_code(int err, int fallback);
[[noreturn]] void runtime_error(int code, std::string_view place);

}  // namespace platform
