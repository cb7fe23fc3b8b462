// The three code pages: detection from a file's bytes, characters to and
// from Unicode, conversions with their stand-ins, the German letters.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/codepage.h"

namespace {

using platform::CodePage;

// Each case names its input, the code page detect_code_page must pick and whether the bytes are
// plain ASCII. Only the ASCII and empty inputs expect ascii true, and they fall back to Cp437, as
// do a tie and broken UTF-8.
TEST(CodePage, DetectionRules) {
  struct Case {
    const char* name;
    std::string bytes;
    CodePage cp;
    bool ascii;
  };
  // The frame is kept in a variable so that a later case can append bytes to it and show that 1252
  // bytes which are not UTF-8 outweigh the frame's 437 bytes.
  const std::string box437 = "\xC9\xCD\xCD\xCD\xBB\r\n\xBA x \xBA\r\n\xC8\xCD\xCD\xCD\xBC";  // ╔═══╗ ║ x ║ ╚═══╝
  const std::vector<Case> cases = {
      {"plain ASCII: the bytes do not tell", "program P; { Hallo }", CodePage::Cp437, true},
      {"empty", "", CodePage::Cp437, true},
      {"byte order mark", "\xEF\xBB\xBF{ Hallo }", CodePage::Utf8, false},
      {"byte order mark alone", "\xEF\xBB\xBF", CodePage::Utf8, false},
      {"valid UTF-8 with umlauts", "{ Z\xC3\xA4hler f\xC3\xBCr Gr\xC3\xB6\xC3\x9F" "e }", CodePage::Utf8, false},
      {"valid UTF-8 with a dash only", "{ a \xE2\x80\x93 b }", CodePage::Utf8, false},
      {"code page 437 umlauts", "{ Z\x84hler f\x81r Gr\x94\xE1" "e }", CodePage::Cp437, false},
      {"code page 437: box frames only", box437, CodePage::Cp437, false},
      {"Windows-1252 umlauts", "{ Z\xE4hler f\xFCr Gr\xF6\xDF" "e }", CodePage::Cp1252, false},
      {"Windows-1252: one sharp s inside a word", "{ Stra\xDF" "e }", CodePage::Cp1252, false},
      {"a tie is 437", "{ a\x84 b\xE4 }", CodePage::Cp437, false},
      {"1252 bytes that are not UTF-8 beside box frames", box437 + "{ Gr\xFC\xDF" "e }", CodePage::Cp1252, false},
      {"broken UTF-8 is no UTF-8", "{ Z\xC3\xA4hler \xC3 }", CodePage::Cp437, false},
  };
  // Each expectation streams the case name, so a failure says which input it came from.
  for (const Case& c : cases) {
    const platform::Detection d = platform::detect_code_page(c.bytes);
    EXPECT_EQ(d.cp, c.cp) << c.name;
    EXPECT_EQ(d.ascii, c.ascii) << c.name;
  }
  // A UTF-8 character cut off by the end of the bytes looked at.
  std::string big(platform::kDetectionBytes - 1, 'a');
  // With kDetectionBytes - 1 ASCII bytes before it, this lead byte is the last byte of the
  // detection window, and its continuation byte falls just past the window.
  big += "\xC3";
  big += "\xA4 more";
  // A whole two-byte sequence replaces two of the leading 'a's, so the window holds valid UTF-8.
  // Expecting Utf8 means a sequence cut off by the window's end does not count as broken.
  big.replace(10, 2, "\xC3\xBC");
  EXPECT_EQ(platform::detect_code_page(big).cp, CodePage::Utf8);
}

TEST(CodePage, NamesAsTyped) {
  struct Case {
    const char* name;
    bool known;
    CodePage cp;
  };
  // Upper and lower case and the spellings with and without a dash must be accepted. "latin9" and
  // the empty name must be rejected.
  for (const Case& c : {Case{"cp437", true, CodePage::Cp437}, Case{"CP437", true, CodePage::Cp437},
                        Case{"cp1252", true, CodePage::Cp1252}, Case{"Windows-1252", true, CodePage::Cp1252},
                        Case{"utf-8", true, CodePage::Utf8}, Case{"UTF8", true, CodePage::Utf8},
                        Case{"latin9", false, CodePage::Cp437}, Case{"", false, CodePage::Cp437}}) {
    // cp is compared only for known names, so nothing here pins what parse_code_page leaves in cp
    // when it returns false.
    CodePage cp = CodePage::Cp437;
    EXPECT_EQ(platform::parse_code_page(c.name, cp), c.known) << c.name;
    if (c.known) {
      EXPECT_EQ(cp, c.cp) << c.name;
    }
  }
}

TEST(CodePage, ConversionsBetweenAllThree) {
  // "Zähler für Größe ½" in each code page.
  const std::string cp437 = "Z\x84hler f\x81r Gr\x94\xE1" "e \xAB";
  const std::string cp1252 = "Z\xE4hler f\xFCr Gr\xF6\xDF" "e \xBD";
  const std::string utf8 = "Z\xC3\xA4hler f\xC3\xBCr Gr\xC3\xB6\xC3\x9F" "e \xC2\xBD";
  const std::vector<std::pair<CodePage, std::string>> texts = {
      {CodePage::Cp437, cp437}, {CodePage::Cp1252, cp1252}, {CodePage::Utf8, utf8}};
  // The nested loops cover all nine ordered pairs, each page to itself included. Every character
  // of the text exists in all three pages, so each conversion must report exact.
  for (const auto& [from, a] : texts) {
    for (const auto& [to, b] : texts) {
      const platform::Conversion c = platform::convert_text(a, from, to);
      EXPECT_EQ(c.text, b) << platform::code_page_name(from) << " to " << platform::code_page_name(to);
      EXPECT_TRUE(c.exact);
    }
  }
}

TEST(CodePage, StandInsWhereTheTargetHasNoCharacter) {
  struct Case {
    std::string text;
    CodePage from, to;
    std::string want;
    bool exact;
  };
  const std::vector<Case> cases = {
      {"\xE2\x82\xAC 5", CodePage::Utf8, CodePage::Cp437, "EUR 5", false},       // € has no code in 437
      {"\xE2\x82\xAC 5", CodePage::Utf8, CodePage::Cp1252, "\x80 5", true},     // but one in 1252
      {"\x84Zitat\x93", CodePage::Cp1252, CodePage::Cp437,  ",,Zitat\"", false},  // „Zitat“
      {"\xE4\xB8\xAD", CodePage::Utf8, CodePage::Cp1252, "?", false},     // no stand-in
      {"a\xC3", CodePage::Utf8, CodePage::Cp437, "a?", false},                   // a cut character
      {"\x81\x8D", CodePage::Cp1252, CodePage::Utf8, "??", false},               // undefined in 1252
      {"\xC9\xCD\xBB", CodePage::Cp437, CodePage::Utf8, "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97", true},  // ╔═╗
  };
  for (const Case& c : cases) {
    const platform::Conversion r = platform::convert_text(c.text, c.from, c.to);
    EXPECT_EQ(r.text, c.want) << c.text;
    EXPECT_EQ(r.exact, c.exact) << c.text;
  }
}

TEST(CodePage, LettersOfUtf8Words) {
  for (char32_t letter : {U'ä', U'ß', U'Ä', U'é', U'ł', U'ж', U'ω', U'中', U'ª'}) {
    EXPECT_TRUE(platform::is_non_ascii_letter(letter)) << static_cast<uint32_t>(letter);
  }
  // Plain 'a' fails because it is ASCII. The rest are punctuation, symbols and a no-break space
  // above ASCII, which must not count as letters.
  for (char32_t other : {U'a', U'–', U'—', U'„', U'“', U'…', U'€', U'«', U'»', U'×', U'©', U'§', U'\u00A0', U'·'}) {
    EXPECT_FALSE(platform::is_non_ascii_letter(other)) << static_cast<uint32_t>(other);
  }
}

// The German letters' table: the seven letters, each byte the one that
// its code page decodes to the letter and encodes the letter to.
TEST(CodePage, GermanLettersInBothSingleByteCodePages) {
  // The table's characters are collected in order, so the final check also fixes the count and the
  // order of the entries.
  std::u32string letters;
  for (const platform::GermanLetter& g : platform::kGermanLetters) {
    letters += g.ch;
    // For each single-byte page, the entry's byte must decode to the letter, and the letter must
    // encode back to exactly that one byte.
    for (auto [cp, byte] : {std::pair{CodePage::Cp437, g.cp437}, std::pair{CodePage::Cp1252, g.cp1252}}) {
      const std::string text(1, static_cast<char>(byte));
      size_t pos = 0;
      char32_t ch = 0;
      EXPECT_TRUE(platform::decode_char(cp, text, pos, ch)) << static_cast<int>(byte);
      EXPECT_EQ(ch, g.ch) << platform::code_page_name(cp) << " " << static_cast<int>(byte);
      std::string encoded;
      EXPECT_TRUE(platform::encode_char(cp, g.ch, encoded));
      EXPECT_EQ(encoded, text) << platform::code_page_name(cp);
    }
  }
  EXPECT_EQ(letters, U"äöüÄÖÜß");
}

}  // namespace
