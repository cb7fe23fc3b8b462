// The options that every program of a Linux system answers alike: --help
// (or -h) and --version. The texts belong to the programs; this unit finds
// the request on the command line and brings a text into the character set
// of the user's locale.
#pragma once

#include <string>
#include <string_view>

#include "platform/cp437.h"

namespace platform {

enum class InfoRequest { None, Help, Version };

// The first of "--help", "-h" and "--version" among the parameters
// argv[1] .. argv[argc - 1], compared exactly; None when there is none.
// A file named like one of them is reached as "./-h".
InfoRequest info_request(int argc, const char* const* argv);

// Text written in UTF-8 as the locale shows it: unchanged under a UTF-8
// locale, else every character through its code page 437 form as one plain
// ASCII stand-in ("a" for "ä", "-" for "─"), so that no byte from 128 up is
// written where it would not be read as meant.
std::string utf8_for_locale(std::string_view utf8, Charset cs);

// The answer to a request (not None) in the locale's character set: the
// program's help, handed in as UTF-8, or its version: the line "PROGRAM
// (SUITE) VERSION" with the project's name and version from the build, then
// the line that names the licence.
std::string info_text(InfoRequest request, std::string_view program, std::string_view help_utf8);

}  // namespace platform
