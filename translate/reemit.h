#pragma once

#include <cstdint>

#include "translate/translator.h"

// The piece loop: cuts commentRest at its line breaks and translates, shows
// and writes each piece.
void TranslatePieces(Translator& t);
void TrimBlanks(LongString& s, uint16_t& leading, uint16_t& trailing);
void PadRight(Translator& t, LongString& s, uint16_t n);  // FatalError 2 past maxSym
void PadLeft(Translator& t, LongString& s, uint16_t n);   // FatalError 2 past maxSym
// Leading blanks, the text (line break codes as line breaks), trailing
// blanks and a line end on the console.
void ShowText(Translator& t, const LongString& s, uint16_t leading, uint16_t trailing);
void WriteComment(Translator& t, const LongString& s, int32_t startColumn, bool lineBreak);
