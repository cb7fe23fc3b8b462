// Buffered output of text lines ended by CR LF, written with write(2) in
// large blocks. A failed write is remembered; later output is dropped.
#pragma once

#include <cstddef>
#include <string_view>

namespace sprite {

inline constexpr std::size_t LINE_OUTPUT_SIZE = 64 * 1024;
// Room that reserve() always grants: longer than any single listing line.
inline constexpr std::size_t LINE_RESERVE_MAX = 1024;

struct LineOutput {
  int fd = 1;
  std::size_t used = 0;
  bool failed = false;
  int error = 0;  // errno of the failed write
  char data[LINE_OUTPUT_SIZE];
};

// Writes out what is buffered. False once a write has failed.
bool flush_output(LineOutput& out);

// Returns room for at least n bytes (n <= LINE_RESERVE_MAX) at the end of
// the buffer; advance out.used by what was put there.
inline char* reserve(LineOutput& out, std::size_t n) {
  if (LINE_OUTPUT_SIZE - out.used < n) flush_output(out);
  return out.data + out.used;
}

void write_text(LineOutput& out, std::string_view text);
// The text and a line end, CR LF.
void write_line(LineOutput& out, std::string_view text);

}  // namespace sprite
