// Writing the dictionary file (.DIC) back: per entry a line tagged with the
// first tag and one with the second, in the dictionary's code page, through
// a new file that replaces the old one whole. Reading it: dictionary_read.h.
#pragma once

#include <string>

#include "translate/translator.h"

// Why a save failed: the run-time error number and the step with the file.
struct SaveError {
  int code = 0;
  int err = 0;  // errno of the failed step
  std::string place;
};

// Writes the table to dictName through a new file in the same directory,
// flushed to disk and then renamed over the old name with the old file's
// permissions. On failure the old file is untouched and error tells why.
bool WriteDictionaryFile(Translator& t, SaveError& error);
// The text of the file WriteDictionaryFile writes: per entry, bucket by bucket
// and newest first, a firstTag line and a secondTag line, each ended CR LF;
// in the dictionary's code page (SaveCodePage).
std::string DictionaryText(const Translator& t);
// The code page a save writes: the dictionary's own, or UTF-8 when a phrase
// has a character the dictionary's cannot hold (nothing typed is lost).
platform::CodePage SaveCodePage(const Translator& t);
