// Reading the dictionary file (.DIC) into the phrase table at the start of
// a run: lines tagged "D" or "E", under a progress bar.
#pragma once

#include "translate/translator.h"

// Width of the progress bar in full blocks, and the distance of the scale's
// labels 0, 10, ..., 100.
inline constexpr int kProgressBarWidth = 60;
inline constexpr int kProgressScaleStep = 6;

// Reads t.dictName into t.table, in the source's code page; the first tag
// met fixes the order of the tags of a save.
void ReadDictionary(Translator& t);
// Draws the scale (while less than one hundredth of the file is read) on
// line `row` from `column` on, and the bar on the line below; the cursor
// stays where it was. Left out of the transcript.
void ShowReadProgress(Translator& t, int column, int row);
