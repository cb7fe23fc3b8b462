// Code page 437 conversions and the decoding of terminal key sequences.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace {

using namespace platform;

// For each code from 1 to 255, the Unicode glyph maps back to the same code. Code 0 is checked
// separately below: it is shown as a blank.
TEST(Cp437, EveryCodeComesBackFromItsGlyph) {
  for (int code = 1; code < 256; ++code) {
    EXPECT_EQ(unicode_to_cp437(cp437_to_unicode(static_cast<uint8_t>(code))), code) << code;
  }
  EXPECT_EQ(cp437_to_unicode(0), U' ');
  EXPECT_EQ(cp437_to_unicode(27), U'←');
  EXPECT_EQ(cp437_to_unicode(196), U'─');
}

TEST(Cp437, AsciiStandInsArePrintable) {
  for (int code = 0; code < 256; ++code) {
    const char c = cp437_to_ascii(static_cast<uint8_t>(code));
    EXPECT_GE(c, 32) << code;
    EXPECT_LE(c, 126) << code;
    if (code >= 32 && code < 127) {
      EXPECT_EQ(c, code);
    }
  }
}

TEST(Cp437, LocaleTextBecomesCodePage437) {
  struct Case {
    std::string text;
    Charset cs;
    std::string cp437;
  };
  // A character with no code page 437 form becomes one "?". Malformed UTF-8 gives one "?" per
  // byte: the over-long pair gives two and the surrogate gives three.
  const Case cases[] = {
      {"äöüÄÖÜß", Charset::Utf8, "\x84\x94\x81\x8E\x99\x9A\xE1"},
      {"a─█←☺", Charset::Utf8, "a\xC4\xDB\x1B\x01"},
      {"€uro", Charset::Utf8, "?uro"},            // no form in the code page
      {"\xFF" "x", Charset::Utf8, "?x"},           // not UTF-8
      {"x\xC3", Charset::Utf8, "x?"},              // cut short
      {"\xC0\xAF", Charset::Utf8, "??"},           // over-long
      {"\xED\xA0\x80", Charset::Utf8, "???"},      // a surrogate
      {"\xE4\xDF", Charset::Latin1, "\x84\xE1"},
      {"\xA4", Charset::Latin1, "?"},              // ¤
      {"\xE4x", Charset::Ascii, "?x"},
      {"Z\xC3\xA4hler", Charset::Ascii, "Z\x84hler"},  // valid UTF-8 is read as UTF-8
      {"Z\xC3\xA4hler", Charset::Latin1, "Z\x84hler"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(locale_to_cp437(c.text, c.cs), c.cp437);
  }
}

TEST(Cp437, GlyphsInTheLocale) {
  EXPECT_EQ(cp437_to_locale("\x1B\x84\xC4 ", Charset::Utf8), "←ä─ ");
  EXPECT_EQ(cp437_to_locale("\x1B\x84\xC4\x9B", Charset::Ascii), "<a-c");
  EXPECT_EQ(cp437_to_locale("\x84", Charset::Latin1), "a");  // never a raw byte 128..255
}

// The order of lookup is LC_ALL, then LC_CTYPE, then LANG, and an empty LC_ALL counts as unset.
// Spellings such as "utf8" and "iso88591" are accepted. ISO-8859-15, POSIX and no variable at all
// give ASCII.
TEST(Cp437, LocaleCharsetFromTheEnvironment) {
  struct Case {
    const char* lc_all;
    const char* lc_ctype;
    const char* lang;
    Charset cs;
  };
  const Case cases[] = {
      {"de_DE.UTF-8", nullptr, nullptr, Charset::Utf8},
      {"", "en_US.utf8", "C", Charset::Utf8},
      {nullptr, nullptr, "C.UTF-8", Charset::Utf8},
      {"C", nullptr, "C.UTF-8", Charset::Ascii},  // LC_ALL wins
      {"de_DE.ISO-8859-1", nullptr, nullptr, Charset::Latin1},
      {"de_DE.iso88591", nullptr, nullptr, Charset::Latin1},
      {"de_DE.ISO-8859-15", nullptr, nullptr, Charset::Ascii},
      {"POSIX", nullptr, nullptr, Charset::Ascii},
      {nullptr, nullptr, nullptr, Charset::Ascii},
  };
  auto set = [](const char* name, const char* value) {
    if (value == nullptr) {
      unsetenv(name);
    } else {
      setenv(name, value, 1);
    }
  };
  // Each case sets or unsets all three variables, so nothing left by an earlier case affects the
  // next one.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lc_all ? c.lc_all : "-") + " " + (c.lc_ctype ? c.lc_ctype : "-") + " " +
                 (c.lang ? c.lang : "-"));
    set("LC_ALL", c.lc_all);
    set("LC_CTYPE", c.lc_ctype);
    set("LANG", c.lang);
    EXPECT_EQ(locale_charset(), c.cs);
  }
}

// consumed is how many bytes form one key, and 0 means the decoder waits for more bytes, unless
// complete says no more will come. A key consumed with code -1 is swallowed, as with NUL or an
// unknown sequence. Special keys give code 0 and a scan code.
TEST(Keys, Decoding) {
  struct Case {
    std::string bytes;
    bool complete;
    Charset cs;
    int consumed, code, scan;
  };
  // "\x1bx" consumes only the Escape, so x arrives as the next key. "\x1b[6~x" consumes 4 bytes
  // and leaves x. A broken UTF-8 start followed by x is not waited on. Under Latin-1 a lone 0xE4
  // waits, since it may begin UTF-8.
  const Case cases[] = {
      {"a", false, Charset::Utf8, 1, 'a', -1},
      {"\r", false, Charset::Utf8, 1, 13, -1},
      {"\n", false, Charset::Utf8, 1, 13, -1},
      {"\x7f", false, Charset::Utf8, 1, 8, -1},
      {"\b", false, Charset::Utf8, 1, 8, -1},
      {"\x1b", false, Charset::Utf8, 0, -1, -1},    // maybe the start of a sequence
      {"\x1b", true, Charset::Utf8, 1, 27, -1},     // Escape alone
      {"\x1b[", false, Charset::Utf8, 0, -1, -1},
      {"\x1b[A", false, Charset::Utf8, 3, 0, 72},
      {"\x1bOB", false, Charset::Utf8, 3, 0, 80},
      {"\x1b[1;5C", false, Charset::Utf8, 6, 0, 77},
      {"\x1b[6~x", false, Charset::Utf8, 4, 0, 81},
      {"\x1b[17~", false, Charset::Utf8, 5, 0, 64},
      {"\x1b[24~", false, Charset::Utf8, 5, 0, 134},
      {"\x1b[[E", false, Charset::Utf8, 4, 0, 63},
      {"\x1b[99~", false, Charset::Utf8, 5, -1, -1},  // unknown: swallowed
      {"\x1b[200~", false, Charset::Utf8, 6, 0, platform::kScanPasteStart},  // bracketed paste
      {"\x1b[201~", false, Charset::Utf8, 6, 0, platform::kScanPasteEnd},
      {"\x1bx", false, Charset::Utf8, 1, 27, -1},      // Alt+x: Escape, then x
      {"\xC3", false, Charset::Utf8, 0, -1, -1},
      {"\xC3", true, Charset::Utf8, 1, '?', -1},
      {"\xC3\xA4", false, Charset::Utf8, 2, 132, -1},
      {"\xE2\x94\x80", false, Charset::Utf8, 3, 196, -1},
      {"\xE2\x82\xAC", false, Charset::Utf8, 3, '?', -1},
      {"\xC3x", false, Charset::Utf8, 1, '?', -1},    // broken: no waiting
      {"\xE4", false, Charset::Latin1, 0, -1, -1},   // maybe the start of UTF-8
      {"\xE4", true, Charset::Latin1, 1, 132, -1},
      {"\xE4x", false, Charset::Latin1, 1, 132, -1},
      {"\xE4", true, Charset::Ascii, 1, '?', -1},
      // Typed UTF-8 is UTF-8 under any locale.
      {"\xC3\xA4", false, Charset::Ascii, 2, 132, -1},
      {"\xC3\x9F", false, Charset::Latin1, 2, 225, -1},
      {std::string(1, '\0'), false, Charset::Utf8, 1, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes) + (c.complete ? " complete" : ""));
    const KeyDecode d = decode_key(c.bytes, c.complete, c.cs);
    EXPECT_EQ(d.consumed, c.consumed);
    // Only a decode that consumed bytes has a key whose code and scan can be compared.
    if (d.consumed > 0) {
      EXPECT_EQ(d.code, c.code);
      EXPECT_EQ(d.scan, c.scan);
    }
  }
}

}  // namespace
