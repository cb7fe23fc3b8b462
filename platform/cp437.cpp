// Code page 437 tables and conversions.
#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace platform {

namespace {

// The glyph of every code. Code 0 is shown blank, 255 is the no-break space.
constexpr std::array<char32_t, 256> kUnicode = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 38
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 48
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 58
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 68
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 78
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// One printable ASCII character per code, for locales without UTF-8.
constexpr std::string_view kAscii =
    " oo*****#o#oo!!*"   // 00..0F  ☺☻♥♦♣♠•◘○◙♂♀♪♫☼
    "><|!PS-|^v><L-^v"   // 10..1F  ►◄↕‼¶§▬↨↑↓→←∟↔▲▼
    " !\"#$%&'()*+,-./0123456789:;<=>?"
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmnopqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAA"   // 80
    "EaAooouuyOUcLYPf"   // 90
    "aiounNao?--?" "?!<>"  // A0
    "###|++++++|+++++"   // B0
    "++++-++++++++=++"   // C0
    "+++++++++++#_||-"   // D0
    "asGpSsutFOOd8fen"   // E0
    "=+><()/~o..vn2# ";  // F0
// The pieces of the literal above must add up to exactly 256 characters, so that indexing by any
// uint8_t code stays inside the string; a piece that gains or loses a character stops the build.
static_assert(kAscii.size() == 256);

// Takes the first of LC_ALL, LC_CTYPE and LANG that is set and not empty; with none set the name
// is empty, matches no pattern in locale_charset and so yields Charset::Ascii.
const char* locale_name() {
  for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* v = std::getenv(var);
    if (v != nullptr && *v != '\0') return v;
  }
  return "";
}

// Folds only the ASCII letters A..Z on both sides, so "UTF-8" matches "utf-8" while every other
// byte must be equal.
bool contains_ci(std::string_view hay, std::string_view needle) {
  auto it = std::search(hay.begin(), hay.end(), needle.begin(), needle.end(), [](char a, char b) {
    auto low = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    return low(a) == low(b);
  });
  return it != hay.end();
}

}  // namespace

Charset locale_charset() {
  std::string_view name = locale_name();
  if (contains_ci(name, "utf-8") || contains_ci(name, "utf8")) return Charset::Utf8;
  if (contains_ci(name, "8859-1") || contains_ci(name, "88591")) {
    // ISO-8859-1 but not ISO-8859-10..16.
    size_t at = name.find("8859-1");
    // name.find is case-sensitive, but both patterns hold only digits and '-', so the one
    // contains_ci found is found here too.
    if (at == std::string_view::npos) at = name.find("88591");
    // The match is "8859-1" when its fifth character is '-', else "88591", and after indexes the
    // character just past it. For "de_DE.ISO-8859-15" after lands on '5', a digit, so the name
    // falls through to Ascii; for "de_DE.ISO-8859-1" after equals the size and Latin1 is returned.
    size_t after = at + (name[at + 4] == '-' ? 6 : 5);
    if (after >= name.size() || name[after] < '0' || name[after] > '9') return Charset::Latin1;
  }
  return Charset::Ascii;
}

// A uint8_t code is always within the 256 entries of both tables, so neither lookup needs a bounds
// check.
char32_t cp437_to_unicode(uint8_t code) { return kUnicode[code]; }
char cp437_to_ascii(uint8_t code) { return kAscii[code]; }

// Codes 128..255 are searched before 1..31, so a character found in both ranges gets the high
// code; look-alikes are tried only when no table entry matched.
int unicode_to_cp437(char32_t ch) {
  if (ch < 128) return static_cast<int>(ch);
  for (int c = 128; c < 256; ++c) {
    if (kUnicode[static_cast<size_t>(c)] == ch) return c;
  }
  for (int c = 1; c < 32; ++c) {
    if (kUnicode[static_cast<size_t>(c)] == ch) return c;
  }
  // Neither loop covers code 127, so its table entry is matched here.
  if (ch == 0x2302) return 127;
  switch (ch) {  // look-alikes that keyboards and fonts give
    case 0x03B2: return 225;  // β as ß
    case 0x2211: return 228;  // ∑
    case 0x2126: return 234;  // Ω
    case 0x2208: return 238;  // ∈ as ε
    default: return -1;
  }
}

// Rejects every result whose table entry differs from ch, which drops the look-alikes, and any
// code below 0x80, so a match among codes 1..31 or 127 gives -1 as well. A -1 fails code >= 0x80
// before the table is indexed.
int unicode_to_cp437_exact(char32_t ch) {
  const int code = unicode_to_cp437(ch);
  if (ch < 0x80) return code;
  return code >= 0x80 && kUnicode[static_cast<size_t>(code)] == ch ? code : -1;
}

// Writes 1 to 4 bytes by the value's size; for U+00E9, 0xE9 >> 6 is 3, giving 0xC3, and 0xE9 &
// 0x3F is 0x29, giving 0xA9. The value is encoded as given, without a range check, so callers pass
// a valid code point.
void append_utf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out.push_back(static_cast<char>(ch));
  } else if (ch < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  } else if (ch < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (ch >> 18)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  }
}

void append_glyph(std::string& out, uint8_t code, Charset cs) {
  if (cs == Charset::Utf8) {
    append_utf8(out, kUnicode[code]);
  } else {
    out.push_back(kAscii[code]);
  }
}

void append_wide_glyph(std::string& out, char32_t ch, Charset cs) {
  // Everything below 0xA0, surrogates, values past 0x10FFFF, the ranges 0x2028..0x202E and
  // 0x2066..0x2069 and 0xFEFF count as not printable and become "?" even under UTF-8.
  const bool printable = ch >= 0xA0 && ch <= 0x10FFFF && !(ch >= 0xD800 && ch <= 0xDFFF) &&
                         !(ch >= 0x2028 && ch <= 0x202E) && !(ch >= 0x2066 && ch <= 0x2069) && ch != 0xFEFF;
  if (cs == Charset::Utf8 && printable) {
    append_utf8(out, ch);
  } else {
    out.push_back('?');
  }
}

std::string cp437_to_locale(std::string_view cp437, Charset cs) {
  std::string out;
  out.reserve(cp437.size());
  for (char c : cp437) append_glyph(out, static_cast<uint8_t>(c), cs);
  return out;
}

// Bytes 0x80..0xC1 and 0xF5..0xFF give 1, so callers treat them as stray; 0xE2, for example, gives
// 3.
int utf8_length(uint8_t first) {
  if (first < 0xC2) return 1;
  if (first < 0xE0) return 2;
  if (first < 0xF0) return 3;
  if (first < 0xF5) return 4;
  return 1;
}

// Requires pos < text.size(): text[pos] is read without a check.
bool decode_utf8(std::string_view text, size_t& pos, char32_t& ch) {
  const auto first = static_cast<uint8_t>(text[pos]);
  if (first < 0x80) {
    ch = first;
    ++pos;
    return true;
  }
  const int len = utf8_length(first);
  // A stray lead byte or a sequence running past the end fails after one byte, so the caller
  // resumes at the very next byte.
  if (len == 1 || pos + static_cast<size_t>(len) > text.size()) {
    ++pos;
    return false;
  }
  // Keeps the payload bits of the lead byte: the mask is 0x1F for 2 bytes, 0x0F for 3 and 0x07 for
  // 4.
  char32_t value = first & (0xFF >> (len + 1));
  for (int i = 1; i < len; ++i) {
    const auto b = static_cast<uint8_t>(text[pos + static_cast<size_t>(i)]);
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return false;
    }
    value = (value << 6) | (b & 0x3F);
  }
  // The smallest value each length may encode: E0 80 80 decodes to 0, below 0x800, and is rejected
  // as too long a form; F4 90 80 80 decodes to 0x110000 and fails the upper limit.
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kMin[len] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    ++pos;
    return false;
  }
  ch = value;
  pos += static_cast<size_t>(len);
  return true;
}

namespace {

// The character at pos of a text in the locale's character set; advances
// pos. False for a malformed UTF-8 sequence (pos then advanced by one byte)
// and, in an ASCII locale, for a byte from 128 on. With utf8_first, bytes
// that form a valid UTF-8 character are read as UTF-8 under any locale: a
// UTF-8 terminal with LANG unset is common.
bool next_locale_char(std::string_view text, size_t& pos, Charset cs, char32_t& ch, bool utf8_first = true) {
  if (cs == Charset::Utf8) return decode_utf8(text, pos, ch);
  // 0xC2 is the lowest byte utf8_length treats as a lead. Decoding into a copy of pos means a
  // failed attempt leaves pos where it was, and the byte is then read on its own below.
  if (utf8_first && static_cast<uint8_t>(text[pos]) >= 0xC2) {
    size_t after = pos;
    if (decode_utf8(text, after, ch)) {
      pos = after;
      return true;
    }
  }
  ch = static_cast<uint8_t>(text[pos++]);
  // In a Latin-1 locale the byte is its own code point, 0xE9 giving U+00E9; in an ASCII locale a
  // byte from 128 on still advances pos but reports failure.
  return cs == Charset::Latin1 || ch < 128;
}

}  // namespace

std::string locale_to_cp437(std::string_view text, Charset cs) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    char32_t ch = 0;
    // Each character read yields exactly one output byte, so the reserve is an upper bound; UTF-8
    // "é" (C3 A9) becomes one code.
    const int code = next_locale_char(text, pos, cs, ch) ? unicode_to_cp437(ch) : -1;
    out.push_back(code < 0 ? '?' : static_cast<char>(code));
  }
  return out;
}

std::string locale_to_utf8(std::string_view text, Charset cs) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    char32_t ch = 0;
    // Under Latin-1 a lone byte 0xE9 becomes U+00E9 and so the two bytes C3 A9; the output may
    // outgrow the reserve.
    if (next_locale_char(text, pos, cs, ch)) {
      append_utf8(out, ch);
    } else {
      out.push_back('?');
    }
  }
  return out;
}

std::string cp437_to_message(std::string_view cp437, Charset cs) {
  std::string out;
  out.reserve(cp437.size());
  for (char c : cp437) {
    const auto code = static_cast<uint8_t>(c);
    // Line breaks and tabs stay as themselves to keep a message's layout; every other control, ESC
    // included, is drawn as its glyph instead of reaching standard error.
    if (code == '\n' || code == '\r' || code == '\t') {
      out.push_back(c);
    } else {
      append_glyph(out, code, cs);
    }
  }
  return out;
}

std::string locale_text_for_terminal(std::string_view text, Charset cs) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    const auto b = static_cast<uint8_t>(text[pos]);
    // Controls are drawn as glyphs rather than sent, so an ESC inside a file name cannot start an
    // escape sequence on the terminal.
    if (b < 32 || b == 127) {
      append_glyph(out, b, cs);
      ++pos;
      continue;
    }
    if (b < 128) {
      out.push_back(static_cast<char>(b));
      ++pos;
      continue;
    }
    // Marks the character's first byte so that its original bytes can be copied once the read has
    // moved pos past them.
    const size_t start = pos;
    char32_t ch = 0;
    // Written to the terminal as they stand: only in the locale's own sense.
    if (!next_locale_char(text, pos, cs, ch, false)) ch = 0x80;  // shown as "?"
    // 0xA0 separates out 0x80..0x9F, whether decoded from UTF-8 or read as a Latin-1 byte, and the
    // 0x80 set for a failed read; in an ASCII locale every byte from 128 on fails.
    if (ch < 0xA0) {
      out.push_back('?');
    } else {
      // Copying the bytes as they stand keeps a Latin-1 character as one byte and a UTF-8
      // character as its whole sequence.
      out.append(text.substr(start, pos - start));
    }
  }
  return out;
}

}  // namespace platform
