// Placeholder until the error screen is built.
#include "translate/fatal_error.h"

#include "platform/exit.h"

void FatalError(Translator&, int code) { throw platform::ProgramExit{1, "fatal error " + std::to_string(code)}; }
