// The dumper program: command line, walk of the sprite file, closing lines
// and error line.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "sprite/line_output.h"

namespace dumper {

// Error codes and their texts.
inline constexpr std::uint8_t ERR_NONE = 0;
inline constexpr std::uint8_t ERR_NOTENOUGHMEMORY = 1;
inline constexpr std::uint8_t ERR_FILEIO = 2;
inline constexpr std::uint8_t ERR_NOSPRITE = 4;
inline constexpr std::uint8_t ERR_FILENOTFOUND = 99;

std::string_view get_error_message(std::uint8_t code);

struct DumperState {
  std::unique_ptr<std::uint8_t[]> BUFFER;  // one whole sprite
  std::uint8_t ERROR = ERR_NONE;
  std::string FILENAME;
  std::string BASENAME;
  // The two as the listing shows them: as typed, or on a terminal with
  // every control character turned into a glyph.
  std::string SHOWN_FILENAME;
  std::string SHOWN_BASENAME;
  // Sprites listed so far. Wide, so that labels of huge libraries never
  // repeat and the opening lines are never written twice.
  std::uint64_t SPRITENUMBER = 0;
  sprite::LineOutput out;
};

// The usage text, its lines ended by CR LF; program is argv[0] as given.
std::string usage_text(std::string_view program);

// Runs the program on its command line, output to out_fd; returns the exit
// code: 0 after a complete listing or the usage text, else the error's own
// code (ERR_FILEIO, ERR_NOSPRITE, ERR_FILENOTFOUND) or a run-time error.
int run_keldrix(int argc, const char* const* argv, int out_fd);

}  // namespace dumper
