// The dictionary file (.DIC): lines tagged "D" or "E", read into the phrase
// table at the start of a run under a progress bar, written back at its end
// when the user agrees; and the last steps of every run (FinishRun).
#pragma once

#include <string>

#include "translate/translator.h"

// Width of the progress bar in full blocks, and the distance of the scale's
// labels 0, 10, ..., 100.
inline constexpr int kProgressBarWidth = 60;
inline constexpr int kProgressScaleStep = 6;

void ReadDictionary(Translator& t);
// Draws the scale (while less than one hundredth of the file is read) on
// line `row` from `column` on, and the bar on the line below; the cursor
// stays where it was. Left out of the transcript.
void ShowReadProgress(Translator& t, int column, int row);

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
// The same without the reason: returns false (old file untouched) on failure.
bool WriteDictionary(Translator& t);
// The text of the file WriteDictionary writes: per entry, bucket by bucket
// and newest first, a firstTag line and a secondTag line, each ended CR LF;
// in the dictionary's code page (SaveCodePage).
std::string DictionaryText(const Translator& t);
// The code page a save writes: the dictionary's own, or UTF-8 when a phrase
// has a character the dictionary's cannot hold (nothing typed is lost).
platform::CodePage SaveCodePage(const Translator& t);
void FinishRun(Translator& t);
