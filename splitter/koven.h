// The library splitter: writes each sprite of a library to KOVEN000.COD,
// KOVEN001.COD, ... in the current directory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "sprite/line_output.h"

namespace splitter {

inline constexpr std::uint8_t ERR_NONE = 0;
inline constexpr std::uint8_t ERR_NOTENOUGHMEMORY = 1;
inline constexpr std::uint8_t ERR_FILEIO = 2;
inline constexpr std::uint8_t ERR_NOSPRITE = 4;
inline constexpr std::uint8_t ERR_DISKFULL = 7;
// The library holds more sprites than there are file names (KOVEN999.COD
// is the last); the splitter stops instead of overwriting KOVEN000.COD.
inline constexpr std::uint8_t ERR_TOOMANYSPRITES = 8;

inline constexpr const char* FIRST_DEST = "KOVEN000.COD";

struct SplitterState {
  std::string DEST = FIRST_DEST;  // name of the next output file
  bool names_used_up = false;     // KOVEN999.COD has been written
  std::uint8_t ERROR = ERR_NONE;
  std::unique_ptr<std::uint8_t[]> BUFFER;  // one whole sprite
  sprite::LineOutput out;
};

std::string_view get_error_message(std::uint8_t code);

// Steps one digit on: "9" becomes "0", any other character the next code.
// True when the digit is now "0", a carry to the digit on its left.
bool UPDATE(char& ch);

// Advances DEST to the next file number; sets names_used_up when the
// number would wrap from 999 back to 000 (DEST is then left at 999).
void advance_dest(SplitterState& s);

// Splits the library; returns the number of sprite files written
// completely and sets ERROR when it stopped early.
std::uint32_t SPLITSPRITES(SplitterState& s, const char* name);

std::string usage_text(const SplitterState& s);

// Runs the program on its command line, output to out_fd; returns the exit
// code: 0 after a complete run, 1 after the usage text, else the error's
// own code (ERROR) or a run-time error.
int run_koven(int argc, const char* const* argv, int out_fd);

}  // namespace splitter
