#pragma once

#include <array>
#include <cstdint>

#include "translate/translator.h"

// wordEnds[0] is the number of words n; wordEnds[1..n] the position of each
// word's last character.
using WordEnds = std::array<uint16_t, maxWord + 1>;

void TranslateSentence(Translator& t, const LongString& text);
void SplitWords(Translator& t, const LongString& text, WordEnds& wordEnds);
void AppendText(Translator& t, LongString& dest, const LongString& source);
void ShowProgress(Translator& t, uint16_t count);
// The separators that end words besides the word classes: the blank and the
// codes 0, 1, 9, 10 and 13.
bool IsSeparatorChar(uint8_t c);
