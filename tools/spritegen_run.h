// spritegen's run: the command line, then the sprites of shapes and
// pictures written in order into one file that appears whole or not at
// all.
//
//   spritegen [--palette FILE] OUT ITEM...
//   ITEM: PICTURE.png | SHAPE
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tools {

// Exit codes.
inline constexpr int EXIT_WRITTEN = 0;
inline constexpr int EXIT_CANNOT_WRITE = 1;  // the output file could not be written
inline constexpr int EXIT_COMMAND_LINE = 2;  // a wrong command line, shape or palette file
inline constexpr int EXIT_PICTURE = 3;       // a picture that cannot be made into a sprite

struct GenOptions {
  std::string out;
  std::vector<std::string> items;  // pictures and shapes, in order
  std::string palette_file;        // empty: the standard VGA palette
};

struct ParsedGenOptions {
  GenOptions options;
  std::string error;  // empty when the command line is good
};

// Reads the command line (argv[0] is the program): --palette FILE (or
// --palette=FILE) anywhere, "--" ends the options.
ParsedGenOptions parse_gen_options(int argc, const char* const* argv);

// An item that names a picture: a name ending in ".png", in any case.
bool is_picture_name(std::string_view item);

// The whole program; messages go to err_fd, the help to out_fd.
int run_spritegen(int argc, const char* const* argv, int out_fd, int err_fd);

}  // namespace tools
