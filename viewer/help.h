// spriteview --help, -h and --version.
#pragma once

#include <string>

#include "platform/program_info.h"

namespace viewer {

// The help text or the version line in the locale's character set, lines
// ended by LF.
std::string info_text(platform::InfoRequest request);

}  // namespace viewer
