// The word split of sentence translation: a text cut into maximal runs of
// one character class. The classes are the word characters (word_chars.h),
// the blank, the other separators (codes 0, 1, 9, 10 and 13) and everything
// else.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/codepage.h"
#include "translate/long_string.h"

// wordEnds[0] is the number of words n; wordEnds[1..n] the position of each
// word's last character. It grows with the piece.
using WordEnds = std::vector<uint16_t>;

// Splits text, in code page cp, into words. In UTF-8 a character's bytes
// all take its class (a letter from U+0080 on is a word character; a byte
// that starts no character is "everything else"). False (wordEnds then
// undefined) when text holds more than maxWord words or a word of maxChar
// characters or more (bytes, in UTF-8). With upTo the split ends with the
// word that holds position upTo (the words that follow are neither split
// nor checked); the whole text by default.
[[nodiscard]] bool SplitWords(const LongString& text, WordEnds& wordEnds,
                              platform::CodePage cp = platform::CodePage::Cp437, int upTo = INT32_MAX);

// Whether characters first..last of text, in code page cp, hold a letter
// (of any alphabet; digits and "_" are no letters).
bool HoldsLetter(const LongString& text, int first, int last, platform::CodePage cp);
bool HoldsLetter(std::string_view text, platform::CodePage cp);

// The separators that end words besides the word classes: the blank and the
// codes 0, 1, 9, 10 and 13.
bool IsSeparatorChar(uint8_t c);
