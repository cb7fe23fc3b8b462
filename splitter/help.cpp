/*
 * Holds the splitter's help text and passes it, with the program name koven, to
 * platform::info_text for a --help or --version request.
 */
#include "splitter/help.h"

namespace splitter {

namespace {

// The quoted error lines must match the texts in get_error_message in koven.cpp word for word, and
// the exit statuses must match what run_koven returns. The file names must match the names that
// dest_name and advance_dest produce. The text ends in a plain LF on each line, while the usage
// text in koven.cpp uses CR LF.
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
    "When the first sprite cannot be split, an error line on standard output says\n"
    "why; when a later one fails, the files before it stay complete and the\n"
    "closing count is missing. Either way, when standard output is not a terminal\n"
    "the error line goes to standard error.\n"
    "\n"
    "Exit status:\n"
    "  0    every sprite was written (an empty library too), the help or the\n"
    "       version\n"
    "  1    the usage text\n"
    "  2    \"*** Error: I/O-error with file\": no such library, a directory, a file\n"
    "       that ends inside a sprite, or an output file that cannot be created\n"
    "       or closed\n"
    "  4    \"*** Error: No (or corrupted) Sprite file\": a sprite without the mark\n"
    "       \"QZ\" or a sprite length below the 50 header bytes\n"
    "  7    \"*** Error: Fileerror: Disk full\": an output file could not take the\n"
    "       whole sprite (it keeps what was stored)\n"
    "  8    \"*** Error: More than 1000 sprites, KOVEN999.COD was the last file\n"
    "       name\"\n"
    "  101  \"Runtime error 101 at ...\" on standard error: the progress lines could\n"
    "       not be written\n"
    "  203  \"Runtime error 203 at ...\" on standard error: no memory\n"
    "\n"
    "The manual page koven(1) tells more.\n";

}  // namespace

// run_koven writes the result unchanged and exits with 0, before the banner is printed and before
// the argument count is checked.
std::string info_text(platform::InfoRequest request) { return platform::info_text(request, "koven", HELP_TEXT); }

}  // namespace splitter
