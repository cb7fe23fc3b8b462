// The translator's texts in the run's code pages: comment texts are held in
// the source's code page; the dictionary's phrases are turned into it as
// they are read and back into the dictionary's own when it is saved; typed
// answers come in UTF-8 or code page 437 from the console.
#pragma once

#include <string>
#include <string_view>

#include "platform/codepage.h"
#include "translate/long_string.h"

// s from one code page into another (see platform::convert_text); exact
// tells whether every character was kept. False when the result would be
// longer than maxSym.
bool ConvertPhrase(const LongString& s, platform::CodePage from, platform::CodePage to, LongString& out, bool& exact);

// A typed answer (UTF-8 when utf8, else code page 437) in code page cp; a
// character cp cannot hold becomes "?".
std::string TypedToCodePage(std::string_view typed, bool utf8, platform::CodePage cp);

// Whether byte b continues a character of code page cp (UTF-8's 0x80-0xBF):
// it takes no column of its own.
inline bool ContinuesCharacter(platform::CodePage cp, uint8_t b) {
  return cp == platform::CodePage::Utf8 && (b & 0xC0) == 0x80;
}

// The characters (columns) of the bytes at text, length n, in code page cp.
size_t CharacterCount(const uint8_t* text, size_t n, platform::CodePage cp);
