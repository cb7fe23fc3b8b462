/*
 * Builds the help text of the keldrix dumper and hands it to the shared platform routine that
 * answers a help or version option, so the text here only has to describe this program.
 */
#include "dumper/help.h"

namespace dumper {

namespace {

// The exit statuses 2, 4 and 99 and their quoted messages match ERR_FILEIO, ERR_NOSPRITE,
// ERR_FILENOTFOUND and get_error_message in keldrix.cpp, so a change to one of them must be made
// here too.
constexpr const char* HELP_TEXT =
    "Usage: keldrix FILE\n"
    "       keldrix --help | --version\n"
    "\n"
    "Lists a sprite file (.COD) or sprite library (.LIB) of the MOBRIX toolkit as\n"
    "assembler source on standard output, lines ended by CR LF. With nasm and the\n"
    "prelude masm_prelude.inc (in share/keldrix/ beside the programs' bin/) the\n"
    "listing assembles back into the very same bytes:\n"
    "\n"
    "  keldrix HERO.LIB >HERO.TXT\n"
    "  nasm -f bin -p /usr/share/keldrix/masm_prelude.inc -o HERO.NEW HERO.TXT\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "Without a parameter, with more than one, or with the parameter /? or -?,\n"
    "keldrix shows its usage text.\n"
    "\n"
    "A problem with the file ends the listing with one error line on standard\n"
    "output, after the closing lines; when standard output is not a terminal the\n"
    "same line goes to standard error too.\n"
    "\n"
    "Exit status:\n"
    "  0    the whole file was listed (an empty file too), the usage text, the help\n"
    "       or the version\n"
    "  2    \"*** Error: I/O-error with file\": the file ends inside a sprite or\n"
    "       cannot be read\n"
    "  4    \"*** Error: No (or corrupted) sprite file\": a sprite without the mark\n"
    "       \"QZ\" or a sprite length below the 50 header bytes\n"
    "  99   \"*** Error: File doesn't exist!\": the file is missing, a directory or\n"
    "       cannot be opened\n"
    "  101  \"Runtime error 101 at ...\" on standard error: the listing could not be\n"
    "       written\n"
    "  203  \"Runtime error 203 at ...\" on standard error: no memory\n"
    "\n"
    "The manual page keldrix(1) tells more.\n";

}  // namespace

// run_keldrix calls this only after platform::info_request found a help or version option; the
// request, the program name and this text go on to platform::info_text together.
std::string info_text(platform::InfoRequest request) { return platform::info_text(request, "keldrix", HELP_TEXT); }

}  // namespace dumper
