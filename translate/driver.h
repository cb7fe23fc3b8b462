// The run of translate from the command line to the end of the source:
// files opened, the dictionary read, every comment rewritten, the end.
#pragma once

#include <string>
#include <vector>

#include "translate/translator.h"

// Opens source and destination, prepares the empty dictionary structures.
void OpenFiles(Translator& t);
// The whole run after the console has been opened: returns normally after
// FinishRun; every other way out throws platform::ProgramExit.
void RunTranslator(Translator& t, const std::vector<std::string>& args);
