// Comment re-emission: pieces, trimming and padding, the console lines, the
// written comments with their delimiters, line ends and the 511-column rule.
#include <string>

#include "scanner_fixture.h"
#include "translate/console_text.h"
#include "translate/reemit.h"
#include "translate/scanner.h"

namespace {

// Each test starts from the builtin table entries and an empty destination.
struct ReemitTest : FileFixture {
  void SetUp() override {
    FileFixture::SetUp();
    InitPhraseTable(t.table);
    ASSERT_TRUE(AddBuiltinEntries(t.table));
    OpenWith("");
  }
  void Add(const std::string& from, const std::string& to) {
    ASSERT_TRUE(AddPhrase(t.table, MakeLongString(from), MakeLongString(to)));
  }
  // The piece loop on one comment text, written from column `column`.
  std::string Pieces(const std::string& comment, int column = 1) {
    t.dest.column = column;
    // The destination column is set to the same column the loop is told about.
    EXPECT_FALSE(TranslatePieces(t, MakeLongString(comment), column, true));
    return Dest();
  }
  std::string Written(const std::string& text, int column, LineBreak after) {
    WriteComment(t.dest, MakeLongString(text), column, after);
    return Dest();
  }
  // true stands for CR LF, the line end of the other cases.
  std::string Written(const std::string& text, int column, bool lineBreak) {
    return Written(text, column, lineBreak ? LineBreak::CrLf : LineBreak::None);
  }
};

TEST(TrimBlanks, Cases) {
  struct Case {
    const char* in;
    const char* out;
    int leading;
    int trailing;
  } cases[] = {
      {" a b ", "a b", 1, 1}, {"abc", "abc", 0, 0},  {"   ", "", 0, 3},
      {"  x", "x", 2, 0},     {"x   ", "x", 0, 3},   {"", "", 0, 0},
      {"\tx\t", "\tx\t", 0, 0},  // a tab is no blank here
  };
  for (const Case& c : cases) {
    LongString s = MakeLongString(c.in);
    // Both counts start at 99, so each case shows they are always written. An all-blank string
    // counts every blank as trailing: "   " gives 0 and 3.
    uint16_t leading = 99, trailing = 99;
    TrimBlanks(s, leading, trailing);
    EXPECT_EQ(Text(s), c.out) << '"' << c.in << '"';
    EXPECT_EQ(leading, c.leading) << c.in;
    EXPECT_EQ(trailing, c.trailing) << c.in;
  }
}

TEST_F(ReemitTest, PaddingAndItsLimit) {
  LongString s = MakeLongString("ab");
  PadLeft(t, s, 2);
  PadRight(t, s, 3);
  PadLeft(t, s, 0);
  EXPECT_EQ(Text(s), "  ab   ");
  // maxSym-1 plus one blank reaches maxSym exactly, which is allowed. One more blank throws
  // ProgramExit and puts the error on console row 1.
  s = MakeLongString(std::string(maxSym - 1, 'x'));
  PadRight(t, s, 1);
  EXPECT_EQ(s.length, maxSym);
  EXPECT_THROW(PadLeft(t, s, 1), platform::ProgramExit);
  EXPECT_EQ(Row(1), "*** Error: Comment doesn't fit in data structure, increase maxSym");
}

TEST_F(ReemitTest, ShowTextTurnsCodesIntoLineBreaks) {
  // The code pair 0, 1 splits "ab" from "cd" onto separate rows. Only the first row gets the two
  // leading blanks.
  ShowText(t.con, MakeLongString(std::string("ab\0\1cd", 6)), 2, 1);
  ShowText(t.con, MakeLongString("\x1b[2J\x84"), 0, 0);  // glyphs, never controls
  EXPECT_EQ(Row(1), "  ab");
  EXPECT_EQ(Row(2), "cd");
  EXPECT_EQ(Row(3), "\x1b[2J\x84");
  EXPECT_EQ(t.con.screen.line, 4);
  EXPECT_EQ(t.con.screen.col, 1);
}

// A brace in the text switches the delimiters to (* *). "*)" together with a brace splits the text
// into consecutive comments. A leading '$' gets a blank before it, so the comment cannot become a
// compiler directive.
TEST_F(ReemitTest, WriteCommentCases) {
  struct Case {
    const char* name;
    std::string text;
    int column;
    bool lineBreak;
    std::string want;
  } cases[] = {
      {"fits in braces", " set counter ", 9, false, "{ set counter }"},
      {"line break after", "x", 1, true, "{x}\r\n"},
      {"a brace: paren-star", "a } b", 1, false, "(*a } b*)"},
      {"an opening brace too", "a { b", 1, false, "(*a { b*)"},
      {"*) without brace stays in braces", "a *) b", 1, false, "{a *) b}"},
      {"brace and *): consecutive comments", "a } b *) c", 1, false, "(*a } b **){) c}"},
      {"brace after *)", "a *) b }", 1, false, "{a *}(*) b }*)"},
      {"two *) and braces", "{*)*)}", 1, true, "(*{**){)*}(*)}*)\r\n"},
      {"a text that would make a directive", "$R+", 1, false, "{ $R+}"},
      {"blanks only", "   ", 1, false, "{   }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::close(t.dest.file);
    OpenWith("");
    EXPECT_EQ(Written(c.text, c.column, c.lineBreak), c.want);
    EXPECT_EQ(t.dest.column, c.column);  // restored: the source's text follows
  }
}

// Whatever WriteComment writes reads back, through the scanner, as comments
// whose texts joined give the text again.
TEST_F(ReemitTest, WrittenCommentsReadBackToTheSameText) {
  const std::string texts[] = {"a } b *) c", "*)}", "}*)", "x*)*)*){", "(*)", "{*", "**)}}"};
  for (const std::string& text : texts) {
    platform::close(t.dest.file);
    OpenWith("");
    const std::string written = Written(text, 1, false);
    platform::close(t.sourceFile);
    platform::close(t.dest.file);
    OpenWith(written);
    std::string joined;
    LongString piece;
    // Reads comment after comment until the source ends, so the pieces of a split comment are
    // joined in order.
    while (!platform::at_end(t.sourceFile)) {
      NextComment(t, piece);
      joined += Text(piece);
    }
    EXPECT_EQ(joined, text) << written;
    EXPECT_EQ(Dest(), "") << written;  // nothing left over as program text
  }
}

TEST_F(ReemitTest, LongPieceBreaksAtItsLastBlankBeforeColumn511) {
  std::string text(600, 'x');
  text[299] = ' ';  // character 300
  const std::string out = Written(text, 1, false);
  const size_t eol = out.find("\r\n");
  ASSERT_NE(eol, std::string::npos);
  const std::string first = out.substr(0, eol);
  EXPECT_EQ(first.size(), 511u);
  // 1 + 299 + 210 + 1 = 511. The blank at character 300 starts the second segment, and the first
  // is padded with blanks up to its "}" in column 511.
  EXPECT_EQ(first, "{" + std::string(299, 'x') + std::string(510 - 300, ' ') + "}");
  EXPECT_EQ(out.substr(eol + 2), "{ " + std::string(300, 'x') + "}");
}

TEST_F(ReemitTest, LongPieceWithoutBlankIsCutHardAtColumn510) {
  const std::string text(1200, 'y');
  const std::string out = Written(text, 1, true);
  // 1200 = 509 + 509 + 182. Each full segment fills columns 2 to 510.
  EXPECT_EQ(out, "{" + std::string(509, 'y') + "}\r\n\r\n" +  // full: line end, then the flag's
                     "{" + std::string(509, 'y') + "}\r\n\r\n" +  //
                     "{" + std::string(182, 'y') + "}\r\n");
}

TEST_F(ReemitTest, TextEndingExactlyAtColumn510IsClosedWithoutExtraLineEnd) {
  // 509 characters end in column 510, so "}" lands in column 511 and no wrap is needed.
  const std::string out = Written(std::string(509, 'z'), 1, false);
  EXPECT_EQ(out, "{" + std::string(509, 'z') + "}");
}

TEST_F(ReemitTest, CommentFarRightStartsWithAnEmptySegment) {
  // Starting in column 511 leaves no room, so an empty "{}" and a line end come first, and the
  // column is restored afterwards.
  const std::string out = Written("abc", 511, false);
  EXPECT_EQ(out, "{}\r\n{abc}");
  EXPECT_EQ(t.dest.column, 511);
}

TEST_F(ReemitTest, WrappedSegmentInAnLfSourceEndsWithLfAlone) {
  t.dest.wrapLineEnd = LineBreak::Lf;
  const std::string out = Written(std::string(520, 'q'), 1, LineBreak::Lf);
  // With an LF source, both the wrap and the break after the comment are LF alone: 520 = 509 + 11.
  EXPECT_EQ(out, "{" + std::string(509, 'q') + "}\n\n{" + std::string(11, 'q') + "}\n");
}

// A wrap writes the line end of the source's first line, whatever line
// breaks an earlier comment held; the break after a piece is its own.
TEST_F(ReemitTest, AWrapWritesTheSourcesLineEndNotTheLastBreakSeen) {
  // The code bytes 0 and 1 stand for CR and LF in comment text. The earlier comment gets a lone LF
  // in a CR LF source, and a CR LF pair in an LF source.
  t.dummyMode = true;
  const std::string cr(1, '\0'), lf(1, '\1');
  const std::string longText(520, 'q');
  Add(longText, longText);  // found whole: a word this long is never split
  for (bool lfSource : {false, true}) {
    SCOPED_TRACE(lfSource ? "LF source" : "CR LF source");
    platform::close(t.dest.file);
    OpenWith("");
    t.dest.wrapLineEnd = lfSource ? LineBreak::Lf : LineBreak::CrLf;
    const std::string own = lfSource ? "\n" : "\r\n";
    const std::string other = lfSource ? "\r\n" : "\n";
    // An earlier comment with the other kind of break.
    const std::string first = Pieces("a" + (lfSource ? cr + lf : lf) + "b");
    EXPECT_EQ(first, "{a}" + other + "{b}");
    // Removing the first comment's output leaves only the second comment to compare.
    const std::string second = Pieces(longText).substr(first.size());
    EXPECT_EQ(second, "{" + std::string(509, 'q') + "}" + own + "{" + std::string(11, 'q') + "}");
  }
}

TEST_F(ReemitTest, PieceLoopCases) {
  Add("Zaehler setzen", "set counter");
  Add("Zeile", "Zeile");
  t.dummyMode = true;  // a piece not known is copied unchanged
  const std::string cr(1, '\0'), lf(1, '\1');
  struct Case {
    const char* name;
    std::string comment;
    int column;
    std::string want;
  } cases[] = {
      {"one piece, padded to its width", " Zaehler setzen ", 9, "{ set counter    }"},
      {"empty comment leaves nothing", "", 1, ""},
      {"CR LF pairs cut", "Zeile" + cr + lf + "  Zeile ", 3, "{Zeile}\r\n{  Zeile }"},
      {"lone LF cuts and is written back alone", "Zeile" + lf + "Zeile" + lf, 1,
       "{Zeile}\n{Zeile}\n"},
      {"break at the start and two in a row", cr + lf + "Zeile" + cr + lf + cr + lf, 1,
       "\r\n{Zeile}\r\n\r\n"},
      {"lone CR stays in the piece", "Zeile" + cr + "Zeile", 1, "{Zeile\rZeile}"},
      {"blanks only", "   ", 1, "{   }"},
      {"mixed line ends", "Zeile" + lf + "Zeile" + cr + lf + "Zeile", 1, "{Zeile}\n{Zeile}\r\n{Zeile}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::close(t.dest.file);
    OpenWith("");
    EXPECT_EQ(Pieces(c.comment, c.column), c.want);
    EXPECT_EQ(t.dest.column, c.column);
  }
}

TEST_F(ReemitTest, ConsoleShowsOldAndNewLinedUp) {
  Add("Zaehler setzen", "set counter");
  Pieces("  Zaehler setzen ", 1);
  EXPECT_EQ(Row(1), "OLD | ALT:   Zaehler setzen");
  EXPECT_EQ(Row(2), "NEW | NEU:   set counter");
  // The padding reaches the console too: the new line is as wide as the old.
  EXPECT_EQ(platform::screen_cell(t.con.screen, 11 + 2 + 14, 2).ch, ' ');
  EXPECT_EQ(t.con.screen.line, 3);
}

TEST_F(ReemitTest, LongerTranslationPushesTheTextRight) {
  Add("kurz", "a much longer text");
  // A longer translation is not cut: the comment grows, and its blanks stay at both ends.
  EXPECT_EQ(Pieces(" kurz ", 1), "{ a much longer text }");
}

}  // namespace
