// The steps of a run of translate: the code pages chosen, the files opened,
// every comment of a source rewritten, the end with the save question.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "translate/translator.h"

// The code pages of source and dictionary, from their first bytes unless
// the command line gave them: a UTF-8 byte order mark or valid UTF-8 with
// multi-byte characters, else the German letters beside ASCII letters (437
// or Windows-1252). A plain ASCII source takes the dictionary's code page,
// and a plain ASCII (or empty) dictionary the source's; both plain: 437.
void ChooseCodePages(Translator& t, std::string_view sourceStart, std::string_view dictStart);
// ChooseCodePages on the first bytes of t.sourceName and t.dictName.
void DetectCodePages(Translator& t);
// Chooses the code pages, opens source and destination, and (with
// newTable) prepares the empty dictionary structures.
void OpenFiles(Translator& t, bool newTable = true);
// Rewrites the comments of the open source into the open destination,
// asking for what the dictionary lacks; true when the user stopped at a
// question (the rest of the source not yet copied).
bool TranslateSource(Translator& t);
// Copies the source from where the scanner stands to its end into the
// destination, byte for byte.
void CopyRestOfSource(Translator& t);
// The end of every run that is not stopped by an error: source and
// destination closed, the save question when the dictionary has grown and
// someone can still answer, the table released.
void FinishRun(Translator& t);
// FinishRun, and after a stop the end with the stop message and the exit
// code of the end of input (throws platform::ProgramExit).
void EndRun(Translator& t, bool stopped);
