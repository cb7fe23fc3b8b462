// wordChars: the characters that make words, per code page of the run.
// Code page 437 has the DOS set exactly: the digits, the letters A-Z and
// a-z, the underscore and ü ä Ä ö Ö Ü ß. Windows-1252 has the same letters at
// their own codes. In UTF-8 every non-ASCII letter makes words; byte by
// byte, as the hash of the phrase table looks at them, every byte from 128
// on counts (the word split looks at whole characters, words.cpp).
#pragma once

#include <cstdint>

#include "platform/codepage.h"

struct WordCharTable {
  bool is[256];
  constexpr explicit WordCharTable(platform::CodePage cp) : is{} {
    for (int c = '0'; c <= '9'; ++c) is[c] = true;
    for (int c = 'A'; c <= 'Z'; ++c) is[c] = true;
    for (int c = 'a'; c <= 'z'; ++c) is[c] = true;
    is[static_cast<int>('_')] = true;
    switch (cp) {
      case platform::CodePage::Cp437:
        for (const platform::GermanLetter& g : platform::kGermanLetters) is[g.cp437] = true;
        break;
      case platform::CodePage::Cp1252:
        for (const platform::GermanLetter& g : platform::kGermanLetters) is[g.cp1252] = true;
        break;
      case platform::CodePage::Utf8:
        for (int c = 128; c < 256; ++c) is[c] = true;
        break;
    }
  }
};
inline constexpr WordCharTable kWordChars{platform::CodePage::Cp437};
inline constexpr WordCharTable kWordChars1252{platform::CodePage::Cp1252};
inline constexpr WordCharTable kWordBytesUtf8{platform::CodePage::Utf8};

inline const WordCharTable& WordCharsOf(platform::CodePage cp) {
  switch (cp) {
    case platform::CodePage::Cp1252: return kWordChars1252;
    case platform::CodePage::Utf8: return kWordBytesUtf8;
    default: return kWordChars;
  }
}
