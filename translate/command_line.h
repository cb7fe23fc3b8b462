// The command line of translate: source[.PAS] destination[.PAS]
// dictionary[.DIC] [0|1|2], the usage screen, and the checks of the names
// that come before any file is opened.
#pragma once

#include <string>
#include <vector>

#include "translate/translator.h"

// args are the parameters without the program's own name. The options
// --encoding=NAME and --dictionary-encoding=NAME (also with the name as the
// next argument) come before the file names and are no parameters; an
// unknown code page shows a message and the usage screen.
void ParseCommandLine(Translator& t, const std::vector<std::string>& args);
// The parameters of the one-source form (options taken): names completed
// and checked.
void ParseParameters(Translator& t, const std::vector<std::string>& params);
// Takes the options that every form of the command line has (the code
// pages, the glossaries, --no-suggestions) off the front of args; the
// parameters are what is left.
std::vector<std::string> TakeOptions(Translator& t, const std::vector<std::string>& args);
[[noreturn]] void ShowUsage(Translator& t);
bool FileExists(const std::string& name);
// The direction parameter: a whole number 0, 1 or 2 as typed.
bool ParseDirection(const std::string& text, long& value);
