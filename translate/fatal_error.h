#pragma once

#include "translate/translator.h"

// Clears the screen, shows the English message of code (1..8) on line 1, a
// line of 79 "─" on line 12 and the German message below it, and stops the
// program with exit code 1 (throws platform::ProgramExit). Nothing is closed
// or saved first.
[[noreturn]] void FatalError(Translator& t, int code);
