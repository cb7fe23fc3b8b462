// wordChars: the characters that make words: the digits, the letters A-Z and
// a-z, the underscore and the code page 437 letters ü ä Ä ö Ö Ü ß. The hash of
// the phrase table and the word split of sentence translation use it.
#pragma once

#include <cstdint>

struct WordCharTable {
  bool is[256];
  constexpr WordCharTable() : is{} {
    for (int c = '0'; c <= '9'; ++c) is[c] = true;
    for (int c = 'A'; c <= 'Z'; ++c) is[c] = true;
    for (int c = 'a'; c <= 'z'; ++c) is[c] = true;
    is[static_cast<int>('_')] = true;
    for (int c : {129, 132, 142, 148, 153, 154, 225}) is[c] = true;
  }
};
inline constexpr WordCharTable kWordChars;
