// The library splitter: writes each sprite of a library to KOVEN000.COD,
// KOVEN001.COD, ... in the current directory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "splitter/split_steps.h"

namespace splitter {

std::string_view get_error_message(std::uint8_t code);

// Splits the library; returns the number of sprite files written
// completely and sets ERROR when it stopped early.
std::uint32_t SPLITSPRITES(SplitterState& s, const char* name);

std::string usage_text(const SplitterState& s);

// Runs the program on its command line, output to out_fd; returns the exit
// code: 0 after a complete run, 1 after the usage text, else the error's
// own code (ERROR) or a run-time error.
int run_koven(int argc, const char* const* argv, int out_fd);

}  // namespace splitter
