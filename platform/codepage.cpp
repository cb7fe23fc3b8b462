// The three code pages of text files.
#include "platform/codepage.h"

#include <iconv.h>

#include <array>
#include <cctype>
#include <cstring>

#include "platform/cp437.h"

namespace platform {

namespace {

// Windows-1252 from 0x80 to 0x9F; 0 where it defines no character. From
// 0xA0 on its codes are the Unicode code points themselves.
constexpr std::array<char32_t, 32> kCp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98
};

// True when b is one of the German letters in the single-byte code page cp.
bool german_letter(CodePage cp, uint8_t b) {
  for (const GermanLetter& letter : kGermanLetters)
    if ((cp == CodePage::Cp437 ? letter.cp437 : letter.cp1252) == b) return true;
  return false;
}

bool ascii_letter(uint8_t b) { return (b | 0x20) >= 'a' && (b | 0x20) <= 'z'; }

// Whether a byte is one of the German letters, in each single-byte code page.
struct GermanLetterTable {
  bool in437[256] = {};
  bool in1252[256] = {};
  GermanLetterTable() {
    for (int b = 128; b < 256; ++b) {
      in437[b] = german_letter(CodePage::Cp437, static_cast<uint8_t>(b));
      in1252[b] = german_letter(CodePage::Cp1252, static_cast<uint8_t>(b));
    }
  }
};

// The number of bytes below 128 from pos on, up to the end of text.
size_t ascii_run(std::string_view text, size_t pos) {
  const size_t start = pos;
  // Eight bytes at a time while they are all below 128.
  while (text.size() - pos >= 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + pos, 8);
    const uint64_t high = word & 0x8080808080808080ull;
    if (high != 0) return pos - start + static_cast<size_t>(__builtin_ctzll(high)) / 8;
    pos += 8;
  }
  while (pos < text.size() && static_cast<uint8_t>(text[pos]) < 0x80) ++pos;
  return pos - start;
}

// The nearest stand-in of ch in ASCII (glibc's transliteration), or "?".
std::string stand_in(char32_t ch) {
  std::string out = "?";
  iconv_t cd = ::iconv_open("ASCII//TRANSLIT", "UTF-32LE");
  if (cd == reinterpret_cast<iconv_t>(-1)) return out;
  char in_bytes[4];
  const uint32_t value = static_cast<uint32_t>(ch);
  for (int i = 0; i < 4; ++i) in_bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  char* in_ptr = in_bytes;
  size_t in_left = sizeof in_bytes;
  char buf[32];
  char* out_ptr = buf;
  size_t out_left = sizeof buf;
  if (::iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) != static_cast<size_t>(-1) && out_ptr > buf) {
    out.assign(buf, static_cast<size_t>(out_ptr - buf));
  }
  ::iconv_close(cd);
  for (char c : out) {
    if (c < 32 || c > 126) return "?";
  }
  return out;
}

}  // namespace

const char* code_page_name(CodePage cp) {
  switch (cp) {
    case CodePage::Cp437: return "cp437";
    case CodePage::Cp1252: return "cp1252";
    case CodePage::Utf8: return "utf-8";
  }
  return "?";
}

bool parse_code_page(std::string_view name, CodePage& cp) {
  std::string lower;
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "cp437" || lower == "437" || lower == "ibm437") {
    cp = CodePage::Cp437;
  } else if (lower == "cp1252" || lower == "1252" || lower == "windows-1252") {
    cp = CodePage::Cp1252;
  } else if (lower == "utf-8" || lower == "utf8") {
    cp = CodePage::Utf8;
  } else {
    return false;
  }
  return true;
}

bool decode_char(CodePage cp, std::string_view text, size_t& pos, char32_t& ch) {
  const auto b = static_cast<uint8_t>(text[pos]);
  switch (cp) {
    case CodePage::Utf8:
      return decode_utf8(text, pos, ch);
    case CodePage::Cp1252:
      ++pos;
      ch = b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : b;
      return ch != 0 || b == 0;
    case CodePage::Cp437:
      ++pos;
      // Below 128 the codes stand for themselves (controls included), as
      // everywhere in a file; from 128 on the DOS glyphs.
      ch = b < 0x80 ? b : cp437_to_unicode(b);
      return true;
  }
  return false;
}

bool encode_char(CodePage cp, char32_t ch, std::string& out) {
  if (ch < 0x80) {
    out.push_back(static_cast<char>(ch));
    return true;
  }
  switch (cp) {
    case CodePage::Utf8:
      if (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return false;
      append_utf8(out, ch);
      return true;
    case CodePage::Cp1252:
      if (ch >= 0xA0 && ch <= 0xFF) {
        out.push_back(static_cast<char>(ch));
        return true;
      }
      for (size_t i = 0; i < kCp1252High.size(); ++i) {
        if (kCp1252High[i] == ch) {
          out.push_back(static_cast<char>(0x80 + i));
          return true;
        }
      }
      return false;
    case CodePage::Cp437: {
      // A look-alike (β for ß) is no exact code; ch is from 128 on here, so
      // the glyphs of control codes (below 128) are no characters of a file.
      const int code = unicode_to_cp437_exact(ch);
      if (code < 0x80) return false;
      out.push_back(static_cast<char>(code));
      return true;
    }
  }
  return false;
}

Conversion convert_text(std::string_view text, CodePage from, CodePage to) {
  Conversion result;
  if (from == to) {
    // Only checked: a byte that starts no character becomes "?".
    if (from == CodePage::Cp437) {
      result.text = std::string(text);
      return result;
    }
  }
  result.text.reserve(text.size() + text.size() / 8);
  size_t pos = 0;
  while (pos < text.size()) {
    const auto b = static_cast<uint8_t>(text[pos]);
    if (b < 0x80) {  // the same in all three
      result.text.push_back(static_cast<char>(b));
      ++pos;
      continue;
    }
    char32_t ch = 0;
    if (!decode_char(from, text, pos, ch)) {
      result.text.push_back('?');
      result.exact = false;
      continue;
    }
    if (!encode_char(to, ch, result.text)) {
      result.text += stand_in(ch);
      result.exact = false;
    }
  }
  return result;
}

Detection detect_code_page(std::string_view bytes) {
  Detection d;
  if (bytes.size() > kDetectionBytes) bytes = bytes.substr(0, kDetectionBytes);
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    d.cp = CodePage::Utf8;
    d.ascii = false;
    d.bom = true;
    return d;
  }
  // Valid UTF-8 holding at least one character of two bytes or more; a
  // sequence cut off by the end of what is looked at does not count against.
  bool valid = true;
  bool multi = false;
  size_t pos = 0;
  while (pos < bytes.size()) {
    pos += ascii_run(bytes, pos);
    if (pos >= bytes.size()) break;
    d.ascii = false;
    const size_t at = pos;
    char32_t ch = 0;
    if (decode_utf8(bytes, pos, ch)) {
      multi = true;
      continue;
    }
    const auto b = static_cast<uint8_t>(bytes[at]);
    const bool cut = bytes.size() == kDetectionBytes && at + static_cast<size_t>(utf8_length(b)) > bytes.size();
    if (!cut) valid = false;
    break;
  }
  if (d.ascii) return d;
  if (valid && multi) {
    d.cp = CodePage::Utf8;
    return d;
  }
  // Bytes from 128 on next to an ASCII letter: German letters of which
  // code page? In code page 437 the 1252 umlauts are box and line
  // characters, which stand in runs, not inside words. A tie is 437.
  static const GermanLetterTable letters;
  size_t votes437 = 0;
  size_t votes1252 = 0;
  size_t i = 0;
  while (i < bytes.size()) {
    i += ascii_run(bytes, i);
    if (i >= bytes.size()) break;
    const auto b = static_cast<uint8_t>(bytes[i]);
    const bool nextToLetter = (i > 0 && ascii_letter(static_cast<uint8_t>(bytes[i - 1]))) ||
                              (i + 1 < bytes.size() && ascii_letter(static_cast<uint8_t>(bytes[i + 1])));
    if (nextToLetter) {
      votes437 += letters.in437[b];
      votes1252 += letters.in1252[b];
    }
    ++i;
  }
  d.cp = votes1252 > votes437 ? CodePage::Cp1252 : CodePage::Cp437;
  return d;
}

bool is_non_ascii_letter(char32_t ch) {
  if (ch < 0x80) return false;
  if (ch < 0xC0) return ch == 0xAA || ch == 0xB5 || ch == 0xBA;  // ª µ º; the rest are symbols
  if (ch == 0xD7 || ch == 0xF7) return false;                     // × ÷
  if (ch >= 0x2000 && ch <= 0x2BFF) return false;  // punctuation, symbols, arrows, box drawing
  if (ch >= 0x3000 && ch <= 0x303F) return false;  // CJK punctuation
  if (ch >= 0xFE30 && ch <= 0xFE6F) return false;  // compatibility and small forms
  if (ch >= 0xFF00 && ch <= 0xFF0F) return false;  // full-width punctuation
  if (ch == 0xFEFF || ch == 0xFFFD) return false;
  return true;
}

}  // namespace platform
