// translate --help, -h and --version: the help and the version on standard
// output, answered before anything else, so that asking never touches a
// file and never draws on the screen.
#pragma once

#include <optional>
#include <string>

#include "platform/program_info.h"

// The help text (English, then German) or the version line, in the
// locale's character set.
std::string InfoText(platform::InfoRequest request);

// Answers --help, -h or --version when the command line holds one: writes
// the text in the locale's character set to standard output and gives the
// exit code (0, or 101 when standard output cannot take it). Nothing when
// the command line asks for neither.
std::optional<int> AnswerInfoRequest(int argc, const char* const* argv);
