// Sentence translation: word splitting, appending, the progress number and
// the passes of TranslateSentence.
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "sentence_fixture.h"
#include "translate/console_text.h"
#include "translate/sentence.h"
#include "translate/words.h"

namespace {

using SentenceTest = SentenceFixture;

std::vector<int> Split(std::string_view text) {
  WordEnds ends;
  if (!SplitWords(MakeLongString(text), ends)) return {-1};
  return std::vector<int>(ends.begin() + 1, ends.begin() + 1 + ends[0]);
}

// Translates piece as the piece loop does: a trimmed piece without blanks.
std::string Translate(Translator& t, std::string_view piece) {
  Piece p;
  SetText(p.text, piece);
  return std::string(TranslateSentence(t, p, true).text.view());
}

const char* const kWordMessage =
    "*** Error: Sentence has to much a/o to big words, increase maxWord a/o maxChar";
const char* const kSymMessage = "*** Error: Comment doesn't fit in data structure, increase maxSym";

// ---------------------------------------------------------------- SplitWords

struct SplitCase {
  std::string text;
  std::vector<int> ends;
};

TEST_F(SentenceTest, SplitWordsTakesTheLongestRunOfOneClass) {
  Start();
  const std::vector<SplitCase> cases = {
      {"a_b1", {4}},
      {"x  y", {1, 3, 4}},
      {"a.,b", {1, 3, 4}},
      {"caf\x82", {3, 4}},                 // é is no word character
      {"Hello world.", {5, 6, 11, 12}},
      {"ab\t", {2, 3}},                    // a tab run ends at the end
      {"a \tb", {1, 2, 3, 4}},             // blank and tab are different classes
      {std::string("a\0\1\t\rb", 6), {1, 5, 6}},  // line break codes, tab, CR together
      {"\x84\x94\x81\x8E\x99\x9A\xE1x", {8}},   // the German letters are word characters
      {"$I+", {1, 2, 3}},
      {"x=1;", {1, 2, 3, 4}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Split(c.text), c.ends) << "text: " << c.text;
}

TEST(SplitWords, AcceptsTheLimitsExactly) {
  // maxWord words: "a a a ... a" has 2*k-1 words for k letters.
  std::string text;
  for (int n = 0; n < maxWord; ++n) text += n % 2 == 0 ? "a" : " ";
  EXPECT_EQ(Split(text).size(), static_cast<size_t>(maxWord));
  // A word of maxChar - 1 characters.
  EXPECT_EQ(Split(std::string(maxChar - 1, 'w')), std::vector<int>{maxChar - 1});
  std::string dots(maxChar + 1, '.');
  dots.front() = dots.back() = 'x';
  EXPECT_EQ(Split(dots),
            (std::vector<int>{1, maxChar, maxChar + 1}));
}

TEST(SplitWords, RefusesTooManyWordsAndTooLongAWordOfAnyClass) {
  std::string many;
  for (int n = 0; n <= maxWord; ++n) many += n % 2 == 0 ? "a" : ".";
  EXPECT_EQ(Split(many), std::vector<int>{-1});
  for (char c : {'w', ' ', '\t', '-'}) {
    EXPECT_EQ(Split(std::string(maxChar, c).insert(0, 1, 'a')), std::vector<int>{-1}) << "class of " << c;
  }
}

// A piece the word split refuses stops the run with the error screen.
TEST_F(SentenceTest, APieceTooBigToSplitStopsWithTheWordsMessage) {
  Start();
  Add("Haus", "house");
  EXPECT_EQ(ExitCodeOf([&] { Translate(t, "Haus " + std::string(maxChar, 'w')); }), 1);
  EXPECT_EQ(Row(1), kWordMessage);
}

// ---------------------------------------------------------------- AppendText

TEST_F(SentenceTest, AppendTextJoinsAndCopies) {
  Start();
  LongString dest;
  AppendText(t, dest, MakeLongString("abc"));
  EXPECT_EQ(dest.view(), "abc");
  AppendText(t, dest, MakeLongString(" de"));
  EXPECT_EQ(dest.view(), "abc de");
  AppendText(t, dest, LongString{});
  EXPECT_EQ(dest.view(), "abc de");
}

TEST_F(SentenceTest, AppendTextFillsToMaxSymAndStopsBeyond) {
  Start();
  LongString full = MakeLongString(std::string(maxSym - 1, 'x'));
  AppendText(t, full, MakeLongString("y"));
  EXPECT_EQ(full.length, maxSym);
  EXPECT_EQ(full.ch[maxSym], 'y');
  // An empty source leaves even a full destination untouched.
  AppendText(t, full, LongString{});
  EXPECT_EQ(full.length, maxSym);
  EXPECT_EQ(ExitCodeOf([&] { AppendText(t, full, MakeLongString("z")); }), 1);
  EXPECT_EQ(Row(1), kSymMessage);
}

// ------------------------------------------------------------- ShowProgress

TEST_F(SentenceTest, ShowProgressIsRightAlignedAndLeavesTheCursor) {
  Start();
  platform::con_goto(t.con, 1, 3);
  ShowProgress(t.con, 345);
  EXPECT_EQ(Row(3), "  345");
  EXPECT_EQ(platform::con_col(t.con), 1);
  EXPECT_EQ(platform::con_line(t.con), 3);
  // The next output writes over it.
  ShowProgress(t.con, 7);
  EXPECT_EQ(Row(3), "    7");
  platform::con_writeln(t.con, "OLD | ALT: x");
  EXPECT_EQ(Row(3), "OLD | ALT: x");
  platform::con_goto(t.con, 10, 5);
  ShowProgress(t.con, 65535);
  EXPECT_EQ(Row(5), "         65535");
  EXPECT_EQ(platform::con_col(t.con), 10);
}

// -------------------------------------------------------- TranslateSentence

TEST_F(SentenceTest, EmptyPieceShowsZeroAndGivesNothing) {
  Start();
  platform::con_goto(t.con, 1, 2);
  EXPECT_EQ(Translate(t, ""), "");
  EXPECT_EQ(Row(2), "    0");
  EXPECT_TRUE(InputUsedUp());
}

TEST_F(SentenceTest, DollarPiecesAreCopiedWithoutLookup) {
  Start();
  Add("$I+", "never");
  EXPECT_EQ(Translate(t, "$I+"), "$I+");
  Add("costs ", "kostet ");
  // The remainder after a partial translation is copied unchanged as well.
  EXPECT_EQ(Translate(t, "costs $5 unknown"), "kostet $5 unknown");
  EXPECT_FALSE(t.dictionaryChanged);
}

TEST_F(SentenceTest, WholePieceIsFoundWithoutSplitting) {
  Start();
  const std::string longWord(maxChar + 20, 'a');
  Add(longWord, "long");
  EXPECT_EQ(Translate(t, longWord), "long");
  Add("Zaehler setzen", "set counter");
  EXPECT_EQ(Translate(t, "Zaehler setzen"), "set counter");
}

TEST_F(SentenceTest, TranslatesWordByWordThroughTheBuiltins) {
  Start();
  Add("Hello", "Hallo");
  Add("world", "Welt");
  EXPECT_EQ(Translate(t, "Hello world."), "Hallo Welt.");
  Add("Hello world", "Hallo Erde");
  // The longest known run wins, even when a shorter one is known too.
  EXPECT_EQ(Translate(t, "Hello world."), "Hallo Erde.");
  EXPECT_EQ(Translate(t, "Hello, world!"), "Hallo, Welt!");
  EXPECT_TRUE(InputUsedUp());
}

TEST_F(SentenceTest, AKnownRunCountsEvenWhenItsFirstWordIsUnknown) {
  Start();
  Add("foo bar", "X");
  EXPECT_EQ(Translate(t, "foo bar."), "X.");
  Add("Wert", "value");
  // Runs that end with a blank or punctuation word are tried like any other.
  Add("Wert =", "value is");
  EXPECT_EQ(Translate(t, "Wert = 5"), "value is 5");
}

// A word without letters that no entry covers stands for itself: no
// question (the input holds no answer), nothing added. A word with a
// letter of any code page is asked about.
TEST_F(SentenceTest, WordsWithoutLettersStandForThemselves) {
  struct Case {
    std::string piece, translation;
  } cases[] = {
      {std::string(76, '*'), std::string(76, '*')},
      {"23.09.2005", "23.09.2005"},
      {"*** Achtung ***", "*** Attention ***"},
      {"a\tb", "x\ty"},  // a tab is no built-in, and holds no letter
      {"====  1998-2005  ====", "====  1998-2005  ===="},
      {std::string(40, ' ') + "Achtung", std::string(40, ' ') + "Attention"},
      {"+++", "plus"},  // an entry covers it: the entry wins
  };
  Start();
  Add("Achtung", "Attention");
  Add("a", "x");
  Add("b", "y");
  Add("+++", "plus");
  const size_t entries = t.table.entries.size();
  for (const Case& c : cases) EXPECT_EQ(Translate(t, c.piece), c.translation) << c.piece;
  EXPECT_EQ(t.table.entries.size(), entries);
  EXPECT_FALSE(t.dictionaryChanged);
  EXPECT_TRUE(InputUsedUp());
}

TEST(HoldsLetter, LettersOfEveryCodePage) {
  struct Case {
    std::string text;
    platform::CodePage cp;
    bool letter;
  } cases[] = {
      {"1234_5", platform::CodePage::Cp437, false},
      {"--==**", platform::CodePage::Cp437, false},
      {"\xc4\xcd\xb3", platform::CodePage::Cp437, false},  // box lines
      {"\x82", platform::CodePage::Cp437, true},              // e acute
      {"\x84", platform::CodePage::Cp437, true},
      {"\xe4", platform::CodePage::Cp1252, true},
      {"\xa7\xb0", platform::CodePage::Cp1252, false},       // section and degree signs
      {"\xc3\xa4", platform::CodePage::Utf8, true},
      {"\xe2\x80\x9e\xe2\x82\xac", platform::CodePage::Utf8, false},  // a quote and the euro sign
      {"x", platform::CodePage::Utf8, true},
  };
  for (const Case& c : cases) {
    const LongString text = MakeLongString(c.text);
    EXPECT_EQ(HoldsLetter(text, 1, text.length, c.cp), c.letter) << c.text;
  }
}

// In dummy mode a piece that needs an entry is added as its own translation.
TEST_F(SentenceTest, DummyModeAddsThePieceAsItsOwnTranslation) {
  Start();
  t.dummyMode = true;
  Add("a", "b");
  EXPECT_EQ(Translate(t, "a neu"), "a neu");
  EXPECT_EQ(Lookup("a neu"), "a neu");
  EXPECT_TRUE(t.dictionaryChanged);
}

TEST_F(SentenceTest, DialogueGetsTheRemainderAndThePieceStartsOver) {
  // "Guten " is known, "Tag Welt" is not: the dialogue shows the remainder,
  // the answer adds it, and the whole piece is translated again from scratch.
  Start("~\nday world\ny\n");
  Add("Guten", "Good");
  EXPECT_EQ(Translate(t, "Guten Tag Welt"), "Good day world");
  EXPECT_EQ(Lookup("Tag Welt"), "day world");
  EXPECT_TRUE(t.dictionaryChanged);
  EXPECT_TRUE(InputUsedUp());
  // The FROM | VON screen is the last one shown.
  EXPECT_EQ(Row(1), "FROM | VON :");
  EXPECT_EQ(Row(3), "Tag Welt");
}

TEST_F(SentenceTest, AnEntryThatDoesNotStartTheShownPartBringsTheDialogueBack) {
  // Neither word known: "bar" is added, the piece still fails at "foo", and
  // the dialogue returns with the same shown part.
  Start("bar\nBar\ny\n~\nFoo Bar\ny\n");
  EXPECT_EQ(Translate(t, "foo bar"), "Foo Bar");
  EXPECT_EQ(Lookup("bar"), "Bar");
  EXPECT_EQ(Lookup("foo bar"), "Foo Bar");
  EXPECT_TRUE(InputUsedUp());
}

TEST_F(SentenceTest, AfterTheDialogueThePieceIsLookedUpWhole) {
  // Dummy mode adds the whole piece as its own translation, and the
  // restart finds it whole: the result is the piece unchanged, even though
  // "Hello" alone is known.
  Start();
  t.dummyMode = true;
  Add("Hello", "Hallo");
  EXPECT_EQ(Translate(t, "Hello Welt"), "Hello Welt");
  EXPECT_EQ(Lookup("Hello Welt"), "Hello Welt");
  // Next time it is found at once, without a dialogue.
  t.dictionaryChanged = false;
  EXPECT_EQ(Translate(t, "Hello Welt"), "Hello Welt");
  EXPECT_FALSE(t.dictionaryChanged);
}

TEST_F(SentenceTest, ProgressCountsTheRemainderOfEachPass) {
  Start();
  Add("eins", "one");
  platform::con_goto(t.con, 1, 4);
  // Passes over "eins eins" (9), " eins" (5), "eins" (4): the last one stays.
  EXPECT_EQ(Translate(t, "eins eins"), "one one");
  EXPECT_EQ(Row(4), "    4");
  EXPECT_EQ(platform::con_col(t.con), 1);
  EXPECT_EQ(platform::con_line(t.con), 4);
}

TEST_F(SentenceTest, LaterPassesFindTheLongestRunToo) {
  // Runs of several words in a later pass: one exactly as long as the
  // longest phrase (longer than the built-in runs of blanks), and one
  // longer than any phrase before the dialogue added it.
  const std::string longest = "bis zum Ende der Zeile gelesen wird";      // 35 characters
  const std::string longer = "und noch ein viel laengerer Satz als vorher";  // 43
  Start(longer + "\nLONGER\ny\n");
  Add("a", "A");
  Add("bis", "until");
  Add(longest, "LONGEST");
  Add("e", "E");
  Add("x", "X");
  EXPECT_EQ(Translate(t, "a " + longest + " e"), "A LONGEST E");
  EXPECT_EQ(Translate(t, "x " + longer + "."), "X LONGER.");
  EXPECT_EQ(Lookup(longer), "LONGER");
  EXPECT_TRUE(InputUsedUp());
}

// Every pass as plainly as it can be done: the whole remainder looked up,
// else every run of its words from the start, the longest found kept.
std::string ReferenceTranslation(SentenceTest& f, std::string piece) {
  std::string out;
  for (;;) {
    const std::string whole = f.Lookup(piece);
    if (whole != "<none>") return out + whole;
    WordEnds ends;
    if (!SplitWords(MakeLongString(piece), ends)) return "<too big>";
    size_t best = 0;
    std::string bestText;
    for (int k = 1; k <= ends[0]; ++k) {
      const std::string run = f.Lookup(piece.substr(0, ends[k]));
      if (run != "<none>") {
        best = ends[k];
        bestText = run;
      }
    }
    if (best == 0) return "<unknown>";
    out += bestText;
    piece.erase(0, best);
    if (piece.empty()) return out;
  }
}

TEST_F(SentenceTest, PassesAgreeWithTheirPlainestForm) {
  // Random pieces of known words between blanks and punctuation, and
  // random runs of up to four words in the dictionary.
  Start();
  const char* const words[] = {"a", "b", "c", "ab", "abc", "Zaehler"};
  const char* const gaps[] = {" ", "  ", ". ", ", ", "!"};
  std::mt19937 random(7);
  auto pick = [&](auto& list) { return std::string(list[random() % std::size(list)]); };
  for (const char* w : words) Add(w, std::string(w) + "'");
  for (int i = 0; i < 200; ++i) {
    std::string run = pick(words);
    for (int n = static_cast<int>(random() % 4); n > 0; --n) run += pick(gaps) + pick(words);
    Add(run, "<" + run + ">");
  }
  for (int i = 0; i < 500; ++i) {
    std::string piece = pick(words);
    for (int n = static_cast<int>(random() % 30); n > 0; --n) piece += pick(gaps) + pick(words);
    SCOPED_TRACE(piece);
    const std::string expected = ReferenceTranslation(*this, piece);
    ASSERT_NE(expected, "<unknown>");
    EXPECT_EQ(Translate(t, piece), expected);
  }
  EXPECT_TRUE(InputUsedUp());
}

TEST_F(SentenceTest, TranslationBeyondMaxSymStops) {
  Start();
  Add("x", std::string(maxSym / 2 + 1, 'y'));
  EXPECT_EQ(ExitCodeOf([&] { Translate(t, "x x"); }), 1);
  EXPECT_EQ(Row(1), kSymMessage);
}

TEST_F(SentenceTest, APieceOfMaxWordWordsIsTranslated) {
  Start();
  std::string piece;
  std::string expected;
  for (int n = 0; n < maxWord; ++n) {
    piece += n % 2 == 0 ? "w" : " ";
    expected += n % 2 == 0 ? "v" : " ";
  }
  Add("w", "v");
  EXPECT_EQ(Translate(t, piece), expected);
  piece += ".w";
  EXPECT_EQ(ExitCodeOf([&] { Translate(t, piece); }), 1);
  EXPECT_EQ(Row(1), kWordMessage);
}

}  // namespace
