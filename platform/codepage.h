// The three code pages of text files: code page 437 (DOS), Windows-1252
// (Latin-1 is part of it) and UTF-8. One character at a time to and from
// Unicode, whole texts from one to another, and the guess of a file's code
// page from its bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

enum class CodePage : uint8_t { Cp437, Cp1252, Utf8 };

// "cp437", "cp1252", "utf-8".
const char* code_page_name(CodePage cp);
// A name as typed: cp437, cp1252, utf-8 (also utf8, 437, 1252, windows-1252,
// ibm437), any letter case. False for any other.
bool parse_code_page(std::string_view name, CodePage& cp);

// The character at pos in a text of code page cp; advances pos past it.
// False for a byte that starts no character (malformed UTF-8, a byte that
// Windows-1252 leaves undefined); pos then advances by one byte.
bool decode_char(CodePage cp, std::string_view text, size_t& pos, char32_t& ch);
// Appends ch in code page cp; false (nothing appended) when cp cannot hold it.
bool encode_char(CodePage cp, char32_t ch, std::string& out);

// How a conversion went.
struct Conversion {
  std::string text;
  bool exact = true;  // every character kept as it was
};
// text from one code page into another. A character the target cannot hold
// becomes its nearest stand-in (glibc's transliteration: „ to ", € to EUR),
// "?" where there is none; a byte that starts no character becomes "?".
Conversion convert_text(std::string_view text, CodePage from, CodePage to);

// The guess of a file's code page from its first bytes (see the rules in
// codepage.cpp). `ascii` is true when no byte from 128 on was seen: then
// the bytes do not tell, and the caller decides.
struct Detection {
  CodePage cp = CodePage::Cp437;
  bool ascii = true;
  bool bom = false;  // the text starts with UTF-8's byte order mark
};
Detection detect_code_page(std::string_view bytes);
// The bytes the detection looks at, at most, from a file's start.
inline constexpr size_t kDetectionBytes = 1 << 20;

// Whether a character counts as a letter of a word in UTF-8 text: every
// character from U+0080 on but punctuation, symbols and spaces.
bool is_non_ascii_letter(char32_t ch);

// The German letters ä ö ü Ä Ö Ü ß: each one's character and its byte in
// each of the two single-byte code pages. They decide the guess between
// code page 437 and Windows-1252, and beyond ASCII they are the only
// letters of words in those two code pages.
struct GermanLetter {
  char32_t ch;
  uint8_t cp437;
  uint8_t cp1252;
};
inline constexpr GermanLetter kGermanLetters[] = {
    {U'\u00E4', 132, 228},  // ä
    {U'\u00F6', 148, 246},  // ö
    {U'\u00FC', 129, 252},  // ü
    {U'\u00C4', 142, 196},  // Ä
    {U'\u00D6', 153, 214},  // Ö
    {U'\u00DC', 154, 220},  // Ü
    {U'\u00DF', 225, 223},  // ß
};

}  // namespace platform
