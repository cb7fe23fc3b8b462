// The entry dialogue: shows the piece and the part that could not be
// translated, asks what to translate into what, confirms and adds the pair.
// In dummy mode the same screens appear and nothing is read.
#pragma once

#include <string>

#include "platform/codepage.h"
#include "translate/long_string.h"
#include "translate/piece.h"
#include "translate/translator.h"

// What the dialogue ended with: the entry added, or the user stopped at a
// question (stop.h) and nothing was added.
enum class EntryResult { Added, Stopped };
// Asks for the entry that shownPart, the untranslated rest of piece, needs,
// and adds it to the dictionary.
[[nodiscard]] EntryResult AskForEntry(Translator& t, const Piece& piece, const LongString& shownPart);
// The digit line above the words of text: each word's number modulo 10 over
// every character of it, from the cursor's column, as far as it stays before
// column 80. The cursor goes to the start of the next line.
void ShowWordNumbers(Translator& t, const LongString& text);
// A typed answer as a phrase: at most maxAnswer characters, separators as
// blanks.
LongString AnswerToText(const std::string& answer, platform::CodePage cp = platform::CodePage::Cp437);
