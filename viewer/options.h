// spriteview's command line:
//   spriteview [--png DIR] [--scale N] [--palette FILE] FILE
#pragma once

#include <cstdint>
#include <string>

namespace viewer {

inline constexpr const char* USAGE_LINE = "usage: spriteview [--png DIR] [--scale N] [--palette FILE] FILE";

struct ViewOptions {
  std::string file;          // the sprite file or library
  std::string png_dir;       // --png: write PNG files there instead of showing
  bool png = false;
  std::uint32_t scale = 1;   // --scale: 1 to 16
  std::string palette_file;  // --palette: empty for the standard palette
};

struct ParsedOptions {
  ViewOptions options;
  std::string error;  // empty when the command line is good
};

// Reads the command line (argv[0] is the program). Options may stand
// before or after the file, as "--scale 3" or "--scale=3"; "--" ends them.
ParsedOptions parse_options(int argc, const char* const* argv);

}  // namespace viewer
