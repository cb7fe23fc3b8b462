// spritegen: writes a sprite file or library made of sprites of the given
// shapes, for examples, tests and benchmarks.
//
//   spritegen OUT SHAPE...
//   SHAPE: hero | BxH | max, optionally :tiles for a known picture (the
//   256 colour numbers in tiles of 16 x 16 pixels), optionally *N for N
//   sprites of that shape
//
// spritegen examples/HERO.LIB hero        the bundled example
// spritegen big.LIB 'max*1000'            1000 sprites of the largest size
// spritegen TILES.COD 4x16:tiles          the 256 colours, one tile
#include <cstdio>
#include <string>
#include <vector>

#include "platform/program_info.h"
#include "tools/sprite_maker.h"

namespace {

constexpr const char* kHelp =
    "Usage: spritegen OUT SHAPE...\n"
    "       spritegen --help | --version\n"
    "\n"
    "Writes a sprite file or library of the MOBRIX toolkit made of sprites of the\n"
    "given shapes, for examples, tests and benchmarks.\n"
    "\n"
    "  SHAPE: hero | BxH | max, optionally followed by *N (N sprites);\n"
    "  BxH and max may take :tiles before it (a picture of the 256 colour\n"
    "  numbers in tiles of 16 x 16 pixels).\n"
    "  B is the width in groups of 4 pixels, H the height in lines;\n"
    "  a sprite takes 50 + 4H + 16B + 4BH bytes, at most 65535.\n"
    "\n"
    "  spritegen HERO.LIB hero\n"
    "  spritegen OUT.LIB 5x4 0x0 '3x2*12' max 4x16:tiles\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "\n"
    "Exit status: 0 when the file was written, 1 when it could not be written,\n"
    "2 for a wrong command line or shape.\n";

}  // namespace

int main(int argc, char** argv) {
  if (const platform::InfoRequest info = platform::info_request(argc, argv); info != platform::InfoRequest::None) {
    const std::string text = platform::info_text(info, "spritegen", kHelp);
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    return written && std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: %s OUT SHAPE...\n"
                 "  SHAPE: hero | BxH | max, optionally followed by :tiles (a picture of\n"
                 "  the 256 colour numbers in tiles of 16 x 16 pixels) and by *N (N sprites)\n"
                 "  B is the width in groups of 4 pixels, H the height in lines;\n"
                 "  a sprite takes 50 + 4H + 16B + 4BH bytes, at most 65535.\n",
                 argv[0]);
    return 2;
  }
  std::vector<std::string> items(argv + 2, argv + argc);
  auto shapes = tools::parse_shapes(items);
  if (!shapes) {
    std::fprintf(stderr, "%s: bad shape, or a sprite larger than 65535 bytes\n", argv[0]);
    return 2;
  }
  auto lib = tools::make_library(*shapes);
  if (!lib || !tools::write_file(argv[1], *lib)) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
