// spriteview: shows what the sprites of a sprite file or library look like,
// as pictures on a colour terminal or as PNG files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "sprite/line_output.h"
#include "sprite/palette.h"
#include "viewer/options.h"
#include "viewer/terminal_picture.h"

namespace viewer {

// Exit codes. The walk's errors keep the codes of the other sprite tools.
inline constexpr int EXIT_COMPLETE = 0;
inline constexpr int EXIT_COMMAND_LINE = 1;  // a bad option or palette file
inline constexpr int EXIT_FILEIO = 2;        // the file ends inside a sprite or cannot be read
inline constexpr int EXIT_NOSPRITE = 4;      // a sprite without the mark
inline constexpr int EXIT_DAMAGED = 5;       // sprites with a damaged header, shown without picture
inline constexpr int EXIT_PNG = 6;           // a PNG file could not be written
inline constexpr int EXIT_NOTFOUND = 99;     // the file cannot be opened

// What a run shows its sprites with.
struct ViewSetup {
  TerminalLook look;
  sprite::Palette palette{};
  bool names_for_terminal = false;  // standard output is a terminal: names without controls
  bool errors_to_terminal = false;  // the same for standard error
};

struct ViewerState {
  std::unique_ptr<std::uint8_t[]> BUFFER;  // one whole sprite
  sprite::LineOutput out;
};

// The name in headings and PNG file names: the file's name without its
// directory and its last extension ("sprite" when nothing is left).
std::string picture_name(std::string_view file);

// How standard output looks: a colour terminal (TERM set, not "dumb") and
// its depth (COLORTERM truecolor or 24bit) and width, or none.
TerminalLook detect_terminal(int out_fd);

// Walks the file and shows or writes every sprite through the run's state
// (sprite::allocate_run_state, its output on standard output's place);
// returns the exit code.
int view_sprites(ViewerState& s, const ViewOptions& options, const ViewSetup& setup, int err_fd);

// The whole program on its command line.
int run_spriteview(int argc, const char* const* argv, int out_fd, int err_fd);

}  // namespace viewer
