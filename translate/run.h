// The run of translate from its command line: one source into one
// destination, or many into a directory (project.h).
#pragma once

#include <string>
#include <vector>

#include "translate/translator.h"

// The whole run after the console has been opened: returns normally after
// the save question; every other way out throws platform::ProgramExit.
void RunTranslator(Translator& t, const std::vector<std::string>& args);
