// Translations made in translators' tools back into the dictionary:
// translate --import-po=FILE DICTIONARY [1|2] adds every translated,
// settled entry of a PO file as a pair (its msgid on the direction's first
// side), keeps the pairs the dictionary has (the first wins, as ever), and
// saves the dictionary whole in its own code page, or in UTF-8 when it
// must hold a character its own cannot.
#pragma once

#include <string>
#include <vector>

#include "translate/translator.h"

// What an import did.
struct ImportCount {
  size_t added = 0;
  size_t kept = 0;  // msgids the dictionary had already
};

// The whole import on the command line args (without the program's name);
// returns the exit code: 0 after a save, 2 after an error (its message on
// standard error; the dictionary unchanged).
int RunImport(Translator& t, const std::vector<std::string>& args);
