#include "suggest/glossary_key.h"

#include <bit>

#include "suggest/case_fold.h"

namespace suggest {

namespace {

// The UTF-8 character at pos; advances pos past it. A byte that starts no
// character is returned as itself (a value from 0x80 to 0xFF) with
// valid = false, and pos advances by one.
char32_t next_char(std::string_view s, size_t& pos, bool& valid) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char b = byte(pos);
  valid = true;
  if (b < 0x80) {
    ++pos;
    return b;
  }
  int more = 0;
  char32_t c = 0;
  char32_t least = 0;
  if (b >= 0xC2 && b <= 0xDF) {
    more = 1, c = b & 0x1F, least = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    more = 2, c = b & 0x0F, least = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    more = 3, c = b & 0x07, least = 0x10000;
  }
  if (more > 0 && pos + more < s.size()) {
    bool ok = true;
    for (int i = 1; i <= more && ok; ++i) {
      const unsigned char n = byte(pos + i);
      ok = (n & 0xC0) == 0x80;
      c = (c << 6) | (n & 0x3F);
    }
    if (ok && c >= least && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF)) {
      pos += 1 + more;
      return c;
    }
  }
  valid = false;
  ++pos;
  return b;
}

// ch's UTF-8 bytes into out; returns how many.
int encode_utf8(char32_t c, char out[4]) {
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (c >> 18));
  out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}

bool is_blank(char32_t c) { return c == U' ' || c == U'\t' || c == 0xA0; }

// Letters and digits as the bare key keeps them: ASCII's, and every
// character from U+00C0 on but the signs × ÷, punctuation and symbols.
bool is_letter_or_digit(char32_t c, bool valid) {
  if (!valid) return true;  // a byte of some single-byte code page: most likely a letter
  if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  if (c < 0xC0 || c == 0xD7 || c == 0xF7) return false;
  if (c >= 0x2000 && c <= 0x2BFF) return false;  // punctuation, arrows, symbols, boxes
  if (c >= 0x3000 && c <= 0x303F) return false;  // CJK punctuation
  if (c >= 0xFE00 && c <= 0xFE0F) return false;  // variation selectors
  if (c == 0xFEFF) return false;
  return true;
}

// Writes the key of text to out, which has room for text.size() bytes (a
// key is never longer: folding keeps or shortens a character's UTF-8);
// returns its length. Characters folded, blanks made single and dropped at
// the ends; with bare, also every character that is no letter, digit or
// blank dropped.
size_t write_key(std::string_view text, bool bare, char* out) {
  char* o = out;
  bool blank_pending = false;
  for (size_t pos = 0; pos < text.size();) {
    const unsigned char b = static_cast<unsigned char>(text[pos]);
    if (b < 0x80 && !bare) {  // the common case, quickly
      ++pos;
      if (b == ' ' || b == '\t') {
        blank_pending = o != out;
        continue;
      }
      if (blank_pending) *o++ = ' ';
      blank_pending = false;
      *o++ = static_cast<char>(b >= 'A' && b <= 'Z' ? b + 32 : b);
      continue;
    }
    bool valid = true;
    const char32_t c = next_char(text, pos, valid);
    if (valid && is_blank(c)) {
      blank_pending = o != out;
      continue;
    }
    if (bare && !is_letter_or_digit(c, valid)) continue;
    if (blank_pending) *o++ = ' ';
    blank_pending = false;
    if (!valid) {
      *o++ = static_cast<char>(c);
      continue;
    }
    o += encode_utf8(fold_case(c), o);
  }
  return static_cast<size_t>(o - out);
}

}  // namespace

bool is_own_key(std::string_view s) {
  if (s.empty()) return true;
  if (s.front() == ' ' || s.back() == ' ') return false;
  const auto bad_byte = [](unsigned char c) { return c >= 0x80 || c < 0x20 || (c >= 'A' && c <= 'Z'); };
  bool blank = false;  // the byte before was a blank
  size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    // Per byte, its high bit in each mask: exact, for no sum carries into
    // the next byte.
    constexpr uint64_t k1 = 0x0101010101010101ULL, k7F = k1 * 0x7F, k80 = k1 * 0x80;
    uint64_t bad = 0;
    for (; i + 8 <= s.size(); i += 8) {
      uint64_t w;
      std::memcpy(&w, s.data() + i, 8);
      const uint64_t low = w & k7F;
      bad |= w & k80;                                    // from 0x80 on
      bad |= (k1 * (127 + 0x20) - low) & ~w & k80;       // below 0x20
      bad |= (k1 * (127 + 'Z' + 1) - low) & ~w & (low + k1 * (127 - ('A' - 1))) & k80;  // A..Z
      const uint64_t x = w ^ (k1 * ' ');
      const uint64_t blanks = ~(((x & k7F) + k7F) | x | k7F);
      bad |= blanks & ((blanks << 8) | (blank ? 0x80 : 0));  // a blank after a blank
      blank = (blanks >> 63) != 0;
    }
    if (bad != 0) return false;
  }
  for (; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (bad_byte(c) || (c == ' ' && blank)) return false;
    blank = c == ' ';
  }
  return true;
}

std::string lookup_key(std::string_view text) {
  std::string key;
  lookup_key_into(text, key);
  return key;
}

void lookup_key_into(std::string_view text, std::string& out) {
  out.resize(text.size());
  out.resize(write_key(text, false, out.data()));
}

std::string bare_key(std::string_view text) {
  std::string key(text.size(), '\0');
  key.resize(write_key(text, true, key.data()));
  return key;
}

}  // namespace suggest
