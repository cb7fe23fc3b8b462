// The entry dialogue: its screens in order, the digit line, the answers, the
// confirmation keys and dummy mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sentence_fixture.h"
#include "translate/dialogue.h"

namespace {

// A piece as the piece loop builds it: trimmed, with its blanks counted.
::Piece MakePiece(std::string_view text, uint16_t leading = 0, uint16_t trailing = 0) {
  ::Piece piece;
  SetText(piece.text, text);
  piece.leadingBlanks = leading;
  piece.trailingBlanks = trailing;
  return piece;
}

struct DialogueTest : SentenceFixture {
  ::Piece piece;
  void Piece(std::string_view text, uint16_t leading = 0, uint16_t trailing = 0) {
    piece = MakePiece(text, leading, trailing);
  }
  EntryResult Ask(std::string_view shown) { return AskForEntry(t, piece, MakeLongString(shown)); }
  // Asks until the input ends: the dialogue stops there and adds nothing.
  void AskUntilInputEnds(std::string_view shown) {
    const size_t entries = t.table.entries.size();
    const bool changed = t.dictionaryChanged;
    EXPECT_EQ(Ask(shown), EntryResult::Stopped);
    EXPECT_EQ(t.table.entries.size(), entries);
    EXPECT_EQ(t.dictionaryChanged, changed);
  }
};

const char* const kOkay = "Okay [Y/N]? | Stimmt das [J/N]? ";

// ------------------------------------------------------------ AnswerToText

TEST(AnswerToText, SeparatorsBecomeBlanks) {
  struct Case {
    std::string answer, text;
  };
  const std::vector<Case> cases = {
      {"Haus", "Haus"},
      {"a\tb", "a b"},
      {std::string("x\0y\1z\rw\nv", 9), "x y z w v"},
      {"~", "~"},
      {" ~ ", " ~ "},
      {"Stra\xE1" "e", "Stra\xE1" "e"},
  };
  for (const auto& c : cases) EXPECT_EQ(AnswerToText(c.answer).view(), c.text);
  EXPECT_EQ(AnswerToText(std::string(maxAnswer + 45, 'q')).length, maxAnswer);
}

// --------------------------------------------------------- ShowWordNumbers

TEST_F(DialogueTest, DigitsStandAboveEveryCharacterOfTheirWord) {
  Start();
  ShowWordNumbers(t, MakeLongString("Hello world."));
  EXPECT_EQ(Row(1), "111112333334");
  EXPECT_EQ(platform::con_col(t.con), 1);
  EXPECT_EQ(platform::con_line(t.con), 2);
}

TEST_F(DialogueTest, DigitsStartAtTheCursorColumnAndWrapModuloTen) {
  Start();
  platform::con_goto(t.con, 4, 2);
  ShowWordNumbers(t, MakeLongString("a b c d e f g h i j k l"));  // 23 words
  EXPECT_EQ(Row(2), "   12345678901234567890123");
  EXPECT_EQ(platform::con_col(t.con), 4);
  EXPECT_EQ(platform::con_line(t.con), 3);
}

TEST_F(DialogueTest, DigitsStopBeforeColumnEighty) {
  Start();
  // 40 one-letter words with single blanks: 79 characters, 79 words; with
  // the word number added to the end position only 39 words are numbered.
  std::string text;
  for (int n = 0; n < 40; ++n) text += n ? " x" : "x";
  ShowWordNumbers(t, MakeLongString(text));
  EXPECT_EQ(Row(1).size(), 39u);
  EXPECT_EQ(Row(1).substr(0, 12), "123456789012");
  // A long first word that reaches column 80 gets no digits at all.
  platform::con_goto(t.con, 1, 5);
  ShowWordNumbers(t, MakeLongString(std::string(79, 'w')));
  EXPECT_EQ(Row(5), "");
  EXPECT_EQ(platform::con_line(t.con), 6);
  platform::con_goto(t.con, 1, 7);
  ShowWordNumbers(t, MakeLongString(std::string(78, 'w')));
  EXPECT_EQ(Row(7), std::string(78, '1'));
}

// -------------------------------------------------------------- AskForEntry

TEST_F(DialogueTest, FirstScreenShowsEveryTextInOrder) {
  Start("Tag\n");  // the second answer never comes
  Piece("Guten Tag", 2, 1);
  AskUntilInputEnds("Tag");
  const std::vector<std::string> rows = {
      "While translating...",
      "W\x84hrend der \x9A" "bersetzung von...",
      "",
      "  Guten Tag",  // with its leading blanks (trailing ones are not seen)
      "",
      "...the following part couldn't be translated",
      "...konnte folgender Bestandteil davon nicht \x81" "bersetzt werden:",
      "",
      "111",
      "Tag",
      "",
      "Please enter an appropriate entry into the database!",
      "Erg\x84nzen Sie bitte die Datenbasis um einen geeigneten Eintrag!",
      "",
      "Translate what (~ =shown part, <CR> = whole sentence):",
      "Was \x81" "bersetzen (~ =angezeigtes St\x81" "ck, <CR> = gesamter Kommentar):",
      "Tag",  // the echo of the first answer
      "",
      "Translate that to (<CR> = itself)",
      "In was \x81" "bersetzen (<CR> = in sich selbst):",
  };
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(Row(static_cast<int>(i) + 1), rows[i]) << "row " << i + 1;
  // Texts from the files are bright, prompts are not.
  EXPECT_TRUE(Bright(3, 4));
  EXPECT_TRUE(Bright(1, 10));
  EXPECT_FALSE(Bright(1, 1));
  EXPECT_FALSE(Bright(1, 9));
  EXPECT_FALSE(Bright(1, 12));
  EXPECT_FALSE(t.con.screen.bright);
  // The end of input leaves the dictionary alone.
  EXPECT_FALSE(t.dictionaryChanged);
  EXPECT_EQ(Lookup("Tag"), "<none>");
}

TEST_F(DialogueTest, ConfirmationScreenShowsThePair) {
  Start("~\nday\ny\n");
  Piece("Guten Tag", 3, 2);
  Ask("Tag");
  EXPECT_EQ(Row(1), "FROM | VON :");
  EXPECT_EQ(Row(2), "");
  EXPECT_EQ(Row(3), "   Tag");
  EXPECT_EQ(Row(4), "");
  EXPECT_EQ(Row(5), "TO   | NACH:");
  EXPECT_EQ(Row(6), "");
  EXPECT_EQ(Row(7), "   day");
  EXPECT_EQ(Row(8), "");
  EXPECT_EQ(Row(9), "Okay [Y/N]? | Stimmt das [J/N]?");
  EXPECT_TRUE(Bright(4, 3));
  EXPECT_TRUE(Bright(4, 7));
  EXPECT_FALSE(Bright(1, 9));
  // The confirmation ends the line.
  EXPECT_EQ(platform::con_line(t.con), 10);
  EXPECT_EQ(platform::con_col(t.con), 1);
  EXPECT_EQ(Lookup("Tag"), "day");
  EXPECT_TRUE(t.dictionaryChanged);
  EXPECT_TRUE(InputUsedUp());
}

TEST_F(DialogueTest, AnswersMakeFromAndTo) {
  struct Case {
    const char* input;
    const char* from;
    const char* to;
  };
  // The piece is "Guten Tag", the shown part "Tag".
  const std::vector<Case> cases = {
      {"~\nday\ny\n", "Tag", "day"},
      {"\n\ny\n", "Guten Tag", "Guten Tag"},       // whole piece, itself
      {"\nGood day\ny\n", "Guten Tag", "Good day"},
      {"Tag\n\ny\n", "Tag", "Tag"},
      {"Tag\n~\ny\n", "Tag", "~"},                 // "~" is plain text as the second answer
      {" ~\nx\ny\n", " ~", "x"},                   // a tilde with a blank is typed text
      {"~ \nx\ny\n", "~ ", "x"},
      {"Guten\tTag\nGood\tday\ny\n", "Guten Tag", "Good day"},  // tabs become blanks
      {"Stra\xE1" "e\nstreet\ny\n", "Stra\xE1" "e", "street"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    Translator fresh;
    platform::console_open(fresh.con, {.detect = false, .mode = platform::ConsoleMode::Memory,
                                       .input = c.input});
    InitPhraseTable(fresh.table);
    EXPECT_EQ(AskForEntry(fresh, MakePiece("Guten Tag"), MakeLongString("Tag")), EntryResult::Added);
    const PhraseEntry* e = FindPhrase(fresh.table, MakeLongString(c.from));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(EntryPhrase(fresh.table, e->ref, 2).view(), c.to);
    EXPECT_TRUE(fresh.dictionaryChanged);
    ReleasePhraseTable(fresh.table);
  }
}

TEST_F(DialogueTest, YesKeysConfirm) {
  for (const char* key : {"y", "Y", "j", "J", ""}) {
    SCOPED_TRACE(std::string("key ") + key);
    Translator fresh;
    platform::console_open(fresh.con, {.detect = false, .mode = platform::ConsoleMode::Memory,
                                       .input = std::string("~\n\n") + key + "\n"});
    InitPhraseTable(fresh.table);
    EXPECT_EQ(AskForEntry(fresh, MakePiece("Tag"), MakeLongString("Tag")), EntryResult::Added);
    EXPECT_NE(FindPhrase(fresh.table, MakeLongString("Tag")), nullptr);
    EXPECT_EQ(fresh.con.input_pos, fresh.con.input.size());
    ReleasePhraseTable(fresh.table);
  }
}

TEST_F(DialogueTest, OtherKeysRepeatThePromptOnTheSameLine) {
  Start("~\n\nx\n?\ny\n");
  Piece("Tag");
  Ask("Tag");
  // Three prompts of 32 characters in a row, wrapped at column 80 as the
  // screen wraps any text.
  const std::string prompts = std::string(kOkay) + kOkay + "Okay [Y/N]? | Stimmt das [J/N]?";
  EXPECT_EQ(Row(9), prompts.substr(0, 80));
  EXPECT_EQ(Row(10), prompts.substr(80));
  EXPECT_EQ(platform::con_line(t.con), 11);
  EXPECT_EQ(Lookup("Tag"), "Tag");
}

TEST_F(DialogueTest, NoRunsTheWholeDialogueAgain) {
  Start("~\nwrong\nn\nTag\nday\nY\n");
  Piece("Guten Tag");
  Ask("Tag");
  EXPECT_EQ(Lookup("Tag"), "day");
  EXPECT_TRUE(InputUsedUp());
  // The second round cleared the screen only before its own FROM screen.
  EXPECT_EQ(Row(1), "FROM | VON :");
  EXPECT_EQ(Row(7), "day");
}

TEST_F(DialogueTest, NoContinuesBelowThePairWithoutClearing) {
  Start("~\nwrong\nn\n");  // the second round's first answer never comes
  Piece("Guten Tag");
  AskUntilInputEnds("Tag");
  // After "n" the dialogue starts again on the line below the prompt;
  // the screen has scrolled by then, so look for the texts in order.
  std::vector<std::string> rows;
  for (int line = 1; line <= 25; ++line) rows.push_back(Row(line));
  const auto okay = std::find(rows.begin(), rows.end(), "Okay [Y/N]? | Stimmt das [J/N]?");
  ASSERT_NE(okay, rows.end());
  ASSERT_LT(okay + 2, rows.end());
  EXPECT_EQ(*(okay - 2), "wrong");
  EXPECT_EQ(*(okay + 1), "While translating...");
  EXPECT_EQ(Lookup("Tag"), "<none>");
  EXPECT_FALSE(t.dictionaryChanged);
}

TEST_F(DialogueTest, DummyModeShowsEverythingAndReadsNothing) {
  Start();  // no input at all: any read would stop the program
  t.dummyMode = true;
  Add("Guten", "Good");
  Piece("Guten Tag", 1, 1);
  Ask("Tag");
  EXPECT_EQ(Lookup("Guten Tag"), "Guten Tag");
  EXPECT_TRUE(t.dictionaryChanged);
  EXPECT_EQ(Row(1), "FROM | VON :");
  EXPECT_EQ(Row(3), " Guten Tag");
  EXPECT_EQ(Row(5), "TO   | NACH:");
  EXPECT_EQ(Row(7), " Guten Tag");
  EXPECT_EQ(Row(9), "");  // no confirmation prompt
  EXPECT_EQ(platform::con_line(t.con), 10);
}

TEST_F(DialogueTest, AKnownFromKeepsItsTranslationButCountsAsAChange) {
  Start("Tag\nnew\ny\n");
  Add("Tag", "day");
  Piece("Guten Tag");
  Ask("Guten Tag");
  EXPECT_EQ(Lookup("Tag"), "day");
  EXPECT_TRUE(t.dictionaryChanged);
}

// Answers are cut at maxAnswer: 255 characters in the DOS build, else a
// 300-character answer is taken whole.
TEST_F(DialogueTest, LongAnswersAreCutAtTheLimit) {
  for (size_t typed : {size_t{300}, static_cast<size_t>(maxAnswer) + 1}) {
    SCOPED_TRACE(typed);
    Start(std::string(typed, 'a') + "\nb\ny\n");
    Piece("Tag");
    Ask("Tag");
    EXPECT_EQ(Lookup(std::string(std::min(typed, static_cast<size_t>(maxAnswer)), 'a')), "b");
    ReleasePhraseTable(t.table);
  }
}

}  // namespace
