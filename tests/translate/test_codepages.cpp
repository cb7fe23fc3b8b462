// The run's code pages: which one each file gets, and the word split,
// the digit line and the answer limit in UTF-8.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sentence_fixture.h"
#include "translate/dialogue.h"
#include "translate/driver.h"
#include "translate/words.h"

namespace {

using platform::CodePage;

// Each case starts from a fresh Translator, so the two chosen code pages come only from the source
// and dictionary bytes, except in the last case, where the given flag keeps the source page that
// was named.
TEST(ChooseCodePages, FromTheBytesUnlessGiven) {
  const std::string ascii = "{ Hallo }";
  const std::string cp437 = "{ Z\x84hler }";
  const std::string cp1252 = "{ Z\xE4hler }";
  const std::string utf8 = "{ Z\xC3\xA4hler }";
  const std::string bom = "\xEF\xBB\xBF" "DHaus\r\nEhouse\r\n";
  struct Case {
    const char* name;
    std::string source, dict;
    bool giveSource = false;
    CodePage givenSource = CodePage::Cp437;
    // These are the pages expected in sourceCodePage and dictCodePage after ChooseCodePages has
    // looked at both texts.
    CodePage source_cp, dict_cp;
  };
  const std::vector<Case> cases = {
      {"both plain ASCII: 437", ascii, ascii, false, CodePage::Cp437, CodePage::Cp437, CodePage::Cp437},
      {"both 437", cp437, cp437, false, CodePage::Cp437, CodePage::Cp437, CodePage::Cp437},
      {"a 1252 source with a plain dictionary", cp1252, ascii, false, CodePage::Cp437, CodePage::Cp1252, CodePage::Cp1252},
      {"a UTF-8 source with a 437 dictionary", utf8, cp437, false, CodePage::Cp437, CodePage::Utf8, CodePage::Cp437},
      {"an ASCII source takes a 1252 dictionary's", ascii, cp1252, false, CodePage::Cp437, CodePage::Cp1252, CodePage::Cp1252},
      {"an ASCII source and an empty dictionary", ascii, "", false, CodePage::Cp437, CodePage::Cp437, CodePage::Cp437},
      {"a dictionary with a byte order mark is UTF-8", ascii, bom, false, CodePage::Cp437, CodePage::Utf8, CodePage::Utf8},
      {"--encoding wins over the bytes", cp437, ascii, true, CodePage::Cp1252, CodePage::Cp1252, CodePage::Cp1252},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Translator t;
    // The flag and the given page are copied in before the call, which is how a code page named on
    // the command line reaches ChooseCodePages.
    t.sourceCodePageGiven = c.giveSource;
    t.sourceCodePage = c.givenSource;
    ChooseCodePages(t, c.source, c.dict);
    EXPECT_EQ(t.sourceCodePage, c.source_cp);
    EXPECT_EQ(t.dictCodePage, c.dict_cp);
  }
}

struct Utf8Test : SentenceFixture {
  // Every test in this group runs with a UTF-8 source page, and SplitWords is also handed Utf8
  // explicitly.
  void SetUp() override { t.sourceCodePage = CodePage::Utf8; }
};

TEST_F(Utf8Test, WordsAreWholeCharactersAndPunctuationIsNoLetter) {
  struct Case {
    std::string text;
    std::vector<int> ends;  // byte positions of each word's last byte
  };
  const std::vector<Case> cases = {
      {"Z\xC3\xA4hler", {7}},                      // one word of 6 characters, 7 bytes
      {"gr\xC3\xB6\xC3\x9F" "er", {8}},            // größer
      {"a \xE2\x80\x93 b", {1, 2, 5, 6, 7}},       // the dash is no letter
      {"\xE2\x80\x9EZitat\xE2\x80\x9C", {3, 8, 11}},  // „Zitat“
      {"x\xC3", {1, 2}},                           // a cut character is "everything else"
  };
  for (const Case& c : cases) {
    WordEnds ends;
    ASSERT_TRUE(SplitWords(MakeLongString(c.text), ends, CodePage::Utf8)) << c.text;
    // ends[0] holds the word count and the positions follow it. For "a – b", "a" ends at byte 1,
    // the blank at 2, the three-byte dash at 5, the next blank at 6 and "b" at 7, so blanks and
    // punctuation count as words of their own.
    EXPECT_EQ(std::vector<int>(ends.begin() + 1, ends.begin() + 1 + ends[0]), c.ends) << c.text;
  }
}

TEST_F(Utf8Test, TheDigitLineCountsCharacters) {
  Start();
  ShowWordNumbers(t, MakeLongString("Gr\xC3\xB6\xC3\x9F" "e der Stra\xC3\x9F" "e"));
  // The text has 19 bytes but 16 characters, and the row has 16 digits: five for the first word,
  // one for the blank, three, one, then six. Each multi-byte character therefore gets one digit.
  EXPECT_EQ(Row(1), "1111123334555555");
}

TEST_F(Utf8Test, AnswersAreCutBetweenCharacters) {
  std::string answer;
  // The answer is made of maxAnswer+5 two-byte characters, so it is past the limit whether the
  // limit counts bytes or characters.
  for (int k = 0; k < maxAnswer + 5; ++k) answer += "\xC3\xA4";
  const LongString text = AnswerToText(answer, CodePage::Utf8);
  EXPECT_LE(text.length, maxSym);
  // Every character is two bytes here, so an odd length would mean the cut fell inside one.
  EXPECT_EQ(text.length % 2, 0);  // never half a character
  EXPECT_EQ(static_cast<uint8_t>(text.ch[text.length - 1]), 0xC3);
}

}  // namespace
