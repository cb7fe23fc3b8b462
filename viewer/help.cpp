/*
 * Builds the text that spriteview prints for --help, -h and --version from one fixed help text and
 * the program's name; info_text passes both with the request to the shared platform::info_text.
 */
#include "viewer/help.h"

namespace viewer {

namespace {

// Each exit status listed here is a promise that callers and scripts may rely on, so a change to
// the code that sets a status needs the matching change here. The option rules stated (either
// order, --name=VALUE, "--", a scale from 1 to 16, a 768-byte palette) follow parse_options and
// MAX_SCALE. Lines are ended by LF and kept under 80 columns, and the text ends with one LF.
constexpr const char* HELP_TEXT =
    "Usage: spriteview [--png DIR] [--scale N] [--palette FILE] FILE\n"
    "       spriteview --help | --version\n"
    "\n"
    "Shows what the sprites of a sprite file (.COD) or sprite library (.LIB) of\n"
    "the MOBRIX toolkit look like. Each sprite gets a heading such as\n"
    "\"HERO sprite 0: 20 x 4 pixels\"; on a colour terminal its picture follows,\n"
    "two pixel lines per text line, colour 0 transparent, reduced when it is wider\n"
    "than the terminal. Elsewhere only the headings are printed: --png writes the\n"
    "pictures as files.\n"
    "\n"
    "  spriteview HERO.LIB\n"
    "  spriteview --scale 8 --png pictures HERO.LIB\n"
    "\n"
    "Options, before or after FILE, also as --name=VALUE (-- ends them):\n"
    "      --png DIR       write each sprite as DIR/NAME-N.png instead of drawing\n"
    "                      it: an indexed PNG, colour 0 transparent; DIR is made\n"
    "                      if it does not exist\n"
    "      --scale N       enlarge every pixel to N x N, N from 1 to 16 (default 1)\n"
    "      --palette FILE  the colours from FILE: 768 bytes, 256 times red, green\n"
    "                      and blue from 0 to 63; without it the standard VGA\n"
    "                      palette\n"
    "  -h, --help          show this help and exit\n"
    "      --version       show the version and exit\n"
    "\n"
    "Headings, pictures and the names of the files written go to standard output,\n"
    "error messages to standard error.\n"
    "\n"
    "Exit status:\n"
    "  0    every sprite shown or written, the help or the version\n"
    "  1    a bad option, no file name, or a palette file that cannot be read or\n"
    "       is no palette; nothing is written\n"
    "  2    \"I/O-error with file\": the file ends inside a sprite or cannot be read\n"
    "  4    \"No (or corrupted) sprite file\": a sprite without the mark \"QZ\" or a\n"
    "       sprite length below the 50 header bytes\n"
    "  5    one or more sprites had a damaged header: a heading, no picture\n"
    "  6    a PNG file or its directory could not be written\n"
    "  99   \"File doesn't exist!\": the file is missing, a directory or cannot be\n"
    "       opened\n"
    "  101  \"Runtime error 101 at ...\" on standard error: standard output could\n"
    "       not be written\n"
    "  203  \"Runtime error 203 at ...\" on standard error: no memory\n"
    "\n"
    "The manual page spriteview(1) tells more.\n";

}  // namespace

// The program name "spriteview" goes in with the request, so this is the only place that names the
// program for the help and version output.
std::string info_text(platform::InfoRequest request) { return platform::info_text(request, "spriteview", HELP_TEXT); }

}  // namespace viewer
