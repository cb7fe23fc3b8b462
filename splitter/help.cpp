#include "splitter/help.h"

namespace splitter {

namespace {

constexpr const char* HELP_TEXT =
    "Usage: koven LIBRARY\n"
    "       koven --help | --version\n"
    "\n"
    "Splits a sprite library (.LIB) of the MOBRIX toolkit into single sprite files\n"
    "in the current directory: KOVEN000.COD, KOVEN001.COD, ... in library order,\n"
    "each sprite byte for byte. Existing files of those names are overwritten; the\n"
    "names suffice for 1000 sprites.\n"
    "\n"
    "  koven ~/sprites/walk.LIB\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "Without a parameter or with more than one, koven shows its usage text.\n"
    "\n"
    "A problem ends the run with one line on standard output:\n"
    "\"*** Error: I/O-error with file\", \"*** Error: No (or corrupted) Sprite file\",\n"
    "\"*** Error: Fileerror: Disk full\" or \"*** Error: More than 1000 sprites, ...\".\n"
    "\n"
    "Exit status:\n"
    "  0    a run to its end, the help or the version; also after an error line\n"
    "  1    the usage text\n"
    "  101  \"Runtime error 101 at ...\" on standard error: the progress lines could\n"
    "       not be written\n"
    "  203  \"Runtime error 203 at ...\" on standard error: no memory\n"
    "\n"
    "The manual page koven(1) tells more.\n";

}  // namespace

std::string info_text(platform::InfoRequest request) { return platform::info_text(request, "koven", HELP_TEXT); }

}  // namespace splitter
