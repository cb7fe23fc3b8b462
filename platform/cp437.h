// Code page 437, the character set of the DOS text screen, and its
// conversion to and from the character set of the user's locale.
//
// Our own table: every one of the 256 codes has a glyph, the codes below 32
// too (1 is "☺", 27 is "←"), because on the DOS screen they are characters.
// Under a UTF-8 locale a glyph is written in UTF-8; under any other locale
// as one plain ASCII stand-in ("a" for "ä", "-" for "─", "#" for "█"), never
// as a raw byte from 128 to 255, which some terminals take for the start of
// an escape sequence. Going back, a character without a code page 437 form
// becomes "?".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

enum class Charset {
  Utf8,    // a UTF-8 locale
  Latin1,  // ISO-8859-1: input bytes are the code points; output as ASCII stand-ins
  Ascii,   // any other locale ("C", "POSIX", ...)
};

// The character set of the locale named by LC_ALL, LC_CTYPE or LANG (the
// first one set), without changing the program's locale.
Charset locale_charset();

char32_t cp437_to_unicode(uint8_t code);
char cp437_to_ascii(uint8_t code);  // printable ASCII, 32..126
// The code page 437 code of a character, or -1 when it has none. Characters
// below 128 are their own codes.
int unicode_to_cp437(char32_t ch);
// The code whose glyph is exactly ch (no look-alike), or -1. Characters
// below 128 are their own codes.
int unicode_to_cp437_exact(char32_t ch);

// Appends the glyph of one code: UTF-8 or the ASCII stand-in. Never a
// control byte, never a byte from 128 to 255 outside UTF-8.
void append_glyph(std::string& out, uint8_t code, Charset cs);
void append_utf8(std::string& out, char32_t ch);
// Appends a character that code page 437 has no code for: itself in UTF-8,
// "?" under any other locale (and for what is no printable character).
void append_wide_glyph(std::string& out, char32_t ch, Charset cs);
std::string cp437_to_locale(std::string_view cp437, Charset cs);

// Decodes one UTF-8 character at pos and advances pos. A malformed or cut
// sequence gives false and advances pos by one byte.
bool decode_utf8(std::string_view text, size_t& pos, char32_t& ch);
// The number of bytes of a UTF-8 sequence from its first byte (1 for a
// stray byte).
int utf8_length(uint8_t first);
// Text in the locale's character set to code page 437, "?" for a character
// without a form and for malformed UTF-8. Bytes that form valid UTF-8 are
// read as UTF-8 whatever the locale.
std::string locale_to_cp437(std::string_view text, Charset cs);
// The same into UTF-8: every character kept, "?" for malformed bytes.
std::string locale_to_utf8(std::string_view text, Charset cs);
// Text in code page 437 to UTF-8 or, for another locale, ASCII stand-ins
// (for messages on standard error).
std::string cp437_to_message(std::string_view cp437, Charset cs);
// Text in the locale's character set (a file name, say) as it may go to a
// terminal: every character stays but the controls. A code below 32 and 127
// become their code page 437 glyphs ("←" for ESC, ASCII stand-ins outside
// UTF-8); a C1 control (128 to 159), a malformed UTF-8 byte and, under a
// locale that is neither UTF-8 nor Latin-1, any byte from 128 on become "?".
std::string locale_text_for_terminal(std::string_view text, Charset cs);

}  // namespace platform
