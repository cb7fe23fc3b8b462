// The source scanner: program text, literals and directives copied, comments
// taken out; the output column; the end of the source in every state.
#include <algorithm>
#include <string>
#include <vector>

#include "scanner_fixture.h"
#include "translate/scanner.h"

namespace {

using ScannerTest = FileFixture;

struct ScanCase {
  const char* name;
  std::string source;
  std::string dest;                   // what the destination gets
  std::vector<std::string> comments;  // texts returned, in order
  std::vector<int> columns;           // the column NextComment gives for each
};

// Runs the comment loop with nothing written for the comments; records the
// comments that are not empty (empty ones have a test of their own).
void Scan(Translator& t, std::vector<std::string>& comments, std::vector<int>& columns) {
  LongString text;
  while (!platform::at_end(t.sourceFile)) {
    const FoundComment found = NextComment(t, text);
    const int column = found.column;
    if (text.length > 0) {
      comments.push_back((found.line ? "//" : "") + Text(text));
      columns.push_back(column);
    }
  }
}

const std::string kCr(1, '\0');
const std::string kLf(1, '\1');

TEST_F(ScannerTest, CasesAsATable) {
  const ScanCase cases[] = {
      {"no comments copied byte for byte", "program p;\r\nbegin x := (a+b)*c end.\r\n",
       "program p;\r\nbegin x := (a+b)*c end.\r\n", {}, {}},
      {"brace comment taken out", "x := 1; { Zaehler setzen }\r\n", "x := 1; \r\n", {" Zaehler setzen "}, {9}},
      {"paren-star comment taken out", "a(* b *)c", "ac", {" b "}, {2}},
      {"directives stay", "{$R+}{$I-}x", "{$R+}{$I-}x", {}, {}},
      {"paren-star directive comes out in braces", "(*$R+*)x", "{$R+}x", {}, {}},
      {"blank before $ is an ordinary comment", "{ $R+}", "", {" $R+"}, {1}},
      {"directive across lines keeps its line end", "{$I-\r\n}x", "{$I-\r\n}x", {}, {}},
      {"quote inside a comment starts no literal", "{it's}x", "x", {"it's"}, {1}},
      {"brace inside a literal starts no comment", "s := '{ not (* a comment';",
       "s := '{ not (* a comment';", {}, {}},
      {"doubled quote", "s := 'it''s {x}'; {c}", "s := 'it''s {x}'; ", {"c"}, {19}},
      {"( followed by other byte is text", "f(x)", "f(x)", {}, {}},
      {"(* followed by ) opens a comment", "(*)x*)y", "y", {")x"}, {1}},
      {"stars stay in the text", "(* a*b **)", "", {" a*b *"}, {1}},
      {"comments do not nest", "{ a { b } c }", " c }", {" a { b "}, {1}},
      {"paren-star ends at its own delimiter", "(* { } *)z", "z", {" { } "}, {1}},
      {"brace comment holds (* and *)", "{ (* x *) }z", "z", {" (* x *) "}, {1}},
      {"line end in a comment becomes codes", "{a\r\nb}", "", {"a" + kCr + kLf + "b"}, {1}},
      {"lone line feed in a comment", "{a\nb}", "", {"a" + kLf + "b"}, {1}},
      {"bytes 0 and 1 in program text", std::string("a\0b\1c", 5), "a\rb\nc", {}, {}},
      {"( as the last byte", "x(", "x(", {}, {}},
      // Columns: a tab at column 1 gives 8, then 16; CR sets 1; a lone LF too.
      {"column after tabs", "\t\t{c}", "\t\t", {"c"}, {16}},
      {"column after CR LF", "abc\r\n{c}", "abc\r\n", {"c"}, {1}},
      {"column after a lone LF", "abcdef\n  {c}", "abcdef\n  ", {"c"}, {3}},
      {"column after a directive with a line end", "{$I-\r\n}{c}", "{$I-\r\n}", {"c"}, {2}},
      // The end of the source in every state: nothing read is lost.
      {"end inside a literal", "x := 'abc", "x := 'abc", {}, {}},
      {"end inside a brace comment", "x {abc\r\nd", "x {abc\r\nd", {}, {}},
      {"end inside a paren-star comment", "x (*abc", "x (*abc", {}, {}},
      {"end right after a star", "x (*abc*", "x (*abc*", {}, {}},
      {"end inside a directive", "{$R+", "{$R+", {}, {}},
      // Line comments: from "//" to the line end, which stays program text;
      // their text is "//" + the bytes after the opener here.
      {"line comment behind code", "x := 1; // Zaehler\r\ny", "x := 1; \r\ny", {"// Zaehler"}, {9}},
      {"line comment alone on its line, LF source", "// Kopf\nbegin", "\nbegin", {"// Kopf"}, {1}},
      {"braces, parens and quotes in a line comment are text", "//for (i=0; i<n; i++) { it's (* x\r\n{c}",
       "\r\n", {"//for (i=0; i<n; i++) { it's (* x", "c"}, {1, 1}},
      {"closing delimiters in a line comment are text", "// } *) '\n", "\n", {"// } *) '"}, {1}},
      {"further slashes belong to the opener", "/// doc\r\n////x", "\r\n", {"// doc", "//x"}, {1, 1}},
      {"empty line comment", "a //\r\nb", "a \r\nb", {}, {}},
      {"line comment at the end without a line end", "x // Ende", "x ", {"// Ende"}, {3}},
      {"a lone CR stays in the line comment", "// a\rb\r\n", "\r\n", {"// a\rb"}, {1}},
      {"no directive in a line comment", "//$R+\n", "\n", {"//$R+"}, {1}},
      {"// in a literal is the literal's", "s := 'http://x'; {c}", "s := 'http://x'; ", {"c"}, {18}},
      {"// in a brace comment is the comment's", "{ a // b }x", "x", {" a // b "}, {1}},
      {"// in a paren-star comment is the comment's", "(* a // b *)x", "x", {" a // b "}, {1}},
      {"a single slash is text", "a := b / c; d := e/ /f", "a := b / c; d := e/ /f", {}, {}},
      {"slash at the end of the source", "x /", "x /", {}, {}},
  };
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::close(t.dest.file);
    OpenWith(c.source);
    std::vector<std::string> comments;
    std::vector<int> columns;
    Scan(t, comments, columns);
    EXPECT_EQ(Dest(), c.dest);
    EXPECT_EQ(comments, c.comments);
    EXPECT_EQ(columns, c.columns);
  }
}

// Every character that needs a look (a quote, a comment opener, a tab, a
// line end) placed around the end of the source's first buffer: the scanner
// must treat it there exactly as anywhere else.
TEST_F(ScannerTest, BytesThatNeedALookAtTheBufferBoundary) {
  const struct {
    const char* name;
    std::string tail;
    std::string dest;
    std::vector<std::string> comments;
  } cases[] = {
      {"quote opens a literal", "' {no comment} '{c}", "' {no comment} '", {"c"}},
      {"brace opens a comment", "{c}' {x} '", "' {x} '", {"c"}},
      {"paren-star opens a comment", "(*c*)'{x}'", "'{x}'", {"c"}},
      {"paren alone is text", "(x)'{y}'", "(x)'{y}'", {}},
      {"tab and line end", "\t\r\n'{y}'{c}", "\t\r\n'{y}'", {"c"}},
      {"slashes open a line comment", "//c\r\n'{y}'", "\r\n'{y}'", {"//c"}},
      {"a slash alone is text", "/x'{y}'", "/x'{y}'", {}},
      {"CR LF ends a line comment", "//c\r\n'{y}'{d}", "\r\n'{y}'", {"//c", "d"}},
  };
  for (size_t n = platform::kFileBufferSize - 4; n <= platform::kFileBufferSize + 2; ++n)
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + std::string(" after ") + std::to_string(n));
    const std::string pad(n, 'x');
    OpenWith(pad + c.tail);
    std::vector<std::string> comments;
    std::vector<int> columns;
    Scan(t, comments, columns);
    EXPECT_EQ(Dest(), pad + c.dest);
    EXPECT_EQ(comments, c.comments);
    platform::close(t.sourceFile);
    platform::close(t.dest.file);
  }
}

TEST_F(ScannerTest, EmptyCommentsAreOrdinaryComments) {
  OpenWith("a{}b(**)c");
  LongString text = MakeLongString("old");
  EXPECT_EQ(NextComment(t, text).column, 2);
  EXPECT_EQ(text.length, 0);
  EXPECT_EQ(Dest(), "a");
  EXPECT_EQ(NextComment(t, text).column, 3);
  EXPECT_EQ(text.length, 0);
  EXPECT_EQ(Dest(), "ab");
  NextComment(t, text);
  EXPECT_EQ(Dest(), "abc");
  EXPECT_TRUE(platform::at_end(t.sourceFile));
}

TEST_F(ScannerTest, EmptyTextAtTheEndOfTheSource) {
  OpenWith("abc");
  LongString text = MakeLongString("old");
  NextComment(t, text);
  EXPECT_EQ(text.length, 0);
  EXPECT_TRUE(platform::at_end(t.sourceFile));
  EXPECT_EQ(Dest(), "abc");
}

TEST_F(ScannerTest, EmitCharColumns) {
  struct Case {
    int before;
    uint8_t byte;
    uint8_t written;
    int after;
  } cases[] = {
      {5, 0, 13, 1},  {5, 13, 13, 1}, {5, 1, 10, 1}, {5, 10, 10, 1}, {1, 9, 9, 8},
      {7, 9, 9, 8},   {8, 9, 9, 16},  {9, 9, 9, 16}, {5, 'a', 'a', 6}, {5, 2, 2, 6},
      {5, 27, 27, 6}, {5, 255, 255, 6},
  };
  OpenWith("");
  std::string want;
  for (const Case& c : cases) {
    t.dest.column = c.before;
    EmitChar(t.dest, c.byte);
    EXPECT_EQ(t.dest.column, c.after) << int(c.byte) << " at " << c.before;
    want += static_cast<char>(c.written);
  }
  EXPECT_EQ(Dest(), want);
}

// Long program text crosses the buffers' edges and is copied in runs: the
// bytes and the column must be those of EmitChar byte by byte.
TEST_F(ScannerTest, LongTextIsCopiedAsByteByByte) {
  const char alphabet[] = {'a', 'b', ' ', '\r', '\n', '\t', '\0', '\1', '\'', '(', ')', '}', '\x84', '\x1b'};
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7fff;
  };
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    std::string text;
    const size_t size = 1000 + next() * 6;
    // Rounds 0 and 1: long lines; the others: short ones.
    const unsigned breaks = round < 2 ? 2 : 60;
    for (size_t i = 0; i < size; ++i) {
      const unsigned r = next() % 1000;
      text += r < breaks ? alphabet[3 + next() % 5] : alphabet[r % 2 == 0 ? next() % sizeof alphabet : 0];
    }
    // The byte-by-byte rule.
    std::string want;
    int32_t column = 1;
    for (char ch : text) {
      const uint8_t c = static_cast<uint8_t>(ch);
      want += c == 0 ? '\r' : c == 1 ? '\n' : ch;
      if (c == 0 || c == 13 || c == 1 || c == 10) column = 1;
      else if (c == 9) column = column + 8 - column % 8;
      else ++column;
    }
    // Quotes come in pairs so that the comment at the end is outside a literal.
    if (std::count(text.begin(), text.end(), '\'') % 2 == 1) {
      text += '\'';
      want += '\'';
      ++column;
    }
    platform::close(t.dest.file);
    OpenWith(text + "{end}");
    LongString comment;
    EXPECT_EQ(NextComment(t, comment).column, column);
    EXPECT_EQ(Text(comment), "end");
    EXPECT_TRUE(Dest() == want) << "destination differs";
  }
}

// The rules of the scanner written out plainly, one byte at a time, on a
// whole string: what the destination gets, the comments returned (those
// that are not empty) and the destination's column at each one's opener,
// counted in characters of the code page (utf8: UTF-8).
void ScanByTheRules(const std::string& s, bool utf8, std::string& dest, std::vector<std::string>& comments,
                    std::vector<int>& columns) {
  int column = 1;
  const auto emit = [&dest, &column, utf8](char c) {
    const char written = c == '\0' ? '\r' : c == '\1' ? '\n' : c;
    dest += written;
    const auto b = static_cast<uint8_t>(written);
    if (b == '\r' || b == '\n') column = 1;
    else if (b == '\t') column = column + 8 - column % 8;
    else if (!(utf8 && b >= 0x80 && b < 0xC0)) ++column;
  };
  const auto comment = [&comments, &columns](const std::string& text, int at) {
    comments.push_back(text);
    columns.push_back(at);
  };
  const auto code = [](char c) { return c == '\r' ? '\0' : c == '\n' ? '\1' : c; };
  size_t pos = 0;
  while (pos < s.size()) {
    const char c = s[pos++];
    if (c == '\'') {
      emit(c);
      while (pos < s.size()) {
        const char d = s[pos++];
        emit(d);
        if (d == '\'') break;
      }
      continue;
    }
    if (c == '/' && pos < s.size() && s[pos] == '/') {
      // A line comment: the opener (not written), its text up to LF or CR LF.
      while (pos < s.size() && s[pos] == '/') ++pos;
      std::string text;
      while (pos < s.size() && s[pos] != '\n' && !(s[pos] == '\r' && pos + 1 < s.size() && s[pos + 1] == '\n')) {
        text += s[pos++];
      }
      if (!text.empty()) comment("//" + text, column);
      continue;
    }
    const bool paren = c == '(' && pos < s.size() && s[pos] == '*';
    if (!paren && c != '{') {
      emit(c);
      continue;
    }
    if (paren) ++pos;
    std::string text;
    bool closed = false;
    while (pos < s.size() && !closed) {
      const char d = s[pos++];
      if (!paren && d == '}') closed = true;
      else if (paren && d == '*' && pos < s.size() && s[pos] == ')') closed = ++pos;
      else text += code(d);
    }
    if (!closed) {  // copied as it stood
      for (char d : std::string(paren ? "(*" : "{") + text) emit(d);
    } else if (!text.empty() && text[0] == '$') {
      for (char d : "{" + text + "}") emit(d);
    } else if (!text.empty()) {
      comment(text, column);
    }
  }
}

// Sources of every kind of byte, long enough to cross the buffers' edges
// many times, scanned by the program and by the plain rules in each code
// page: UTF-8 counts the columns of its characters, not their bytes.
TEST_F(ScannerTest, LongSourcesScanAsByThePlainRules) {
  const std::string pieces[] = {"'",  "{",  "}", "}", "(*", "*)", "*)", "(", ")", "*", "$", "{$R+}", "\r\n", "\n",
                                "\t", " ",  std::string(1, '\0'), "\1", "ab", "\x84", "x := 1;", "/", "//", "///",
                                "\r", "\xC3\xA4", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xE4"};
  uint32_t seed = 4711;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7fff;
  };
  for (const platform::CodePage cp : {platform::CodePage::Cp437, platform::CodePage::Cp1252, platform::CodePage::Utf8}) {
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(std::string(platform::code_page_name(cp)) + " round " + std::to_string(round));
      std::string source;
      while (source.size() < 1000000) {
        const unsigned r = next() % 100;
        if (r < 15) source.append(1 + next() % 60, 'a');  // long plain runs
        else source += pieces[next() % std::size(pieces)];
      }
      std::string want_dest;
      std::vector<std::string> want_comments;
      std::vector<int> want_columns;
      ScanByTheRules(source, cp == platform::CodePage::Utf8, want_dest, want_comments, want_columns);
      platform::close(t.dest.file);
      OpenWith(source);
      t.dest.codePage = cp;
      std::vector<std::string> comments;
      std::vector<int> columns;
      Scan(t, comments, columns);
      const std::string dest = Dest();
      const auto diff = std::mismatch(dest.begin(), dest.end(), want_dest.begin(), want_dest.end());
      EXPECT_TRUE(dest == want_dest) << "destination differs at byte " << (diff.first - dest.begin()) << ": \""
                                     << dest.substr(diff.first - dest.begin(), 40) << "\" instead of \""
                                     << want_dest.substr(diff.second - want_dest.begin(), 40) << "\"";
      EXPECT_TRUE(comments == want_comments) << "comments differ";
      ASSERT_EQ(columns.size(), want_columns.size());
      const auto col = std::mismatch(columns.begin(), columns.end(), want_columns.begin());
      EXPECT_TRUE(col.first == columns.end()) << "column of comment " << (col.first - columns.begin()) << ": "
                                              << *col.first << " instead of " << *col.second;
    }
  }
}

// The copy looks for what ends a stretch of program text 64 bytes at a
// time: each opener (also split over two blocks), quote, code 0 or 1 and
// near-opener placed all around the edges of the first blocks, with and
// without a literal open across the edge, scans as by the plain rules.
TEST_F(ScannerTest, WhatEndsAStretchAtTheEdgesOfTheBlocks) {
  const std::string tails[] = {"{c}x",     "(*c*)x", "//c\r\nx", "'{x}'{c}", std::string("\0x", 2),
                               "\1x",      "(x)",    "/x",        "''{c}",    "'(*'(*c*)",
                               "\t{c}",    "\xC3\xA4{c}"};
  for (const bool utf8 : {false, true}) {
    for (size_t pad = 56; pad <= 72; ++pad) {
      for (const std::string& tail : tails) {
        for (const bool literal : {false, true}) {
          SCOPED_TRACE("pad " + std::to_string(pad) + (literal ? " in a literal" : "") + " tail " + tail);
          const std::string lead = literal ? "'" + std::string(pad - 2, 'a') + "'" : std::string(pad, 'a');
          const std::string source = lead + tail + std::string(190 - tail.size(), 'b') + tail + "z";
          std::string want_dest;
          std::vector<std::string> want_comments;
          std::vector<int> want_columns;
          ScanByTheRules(source, utf8, want_dest, want_comments, want_columns);
          platform::close(t.dest.file);
          OpenWith(source);
          t.dest.codePage = utf8 ? platform::CodePage::Utf8 : platform::CodePage::Cp437;
          std::vector<std::string> comments;
          std::vector<int> columns;
          Scan(t, comments, columns);
          EXPECT_EQ(Dest(), want_dest);
          EXPECT_EQ(comments, want_comments);
          EXPECT_EQ(columns, want_columns);
          if (HasFailure()) return;
        }
      }
    }
  }
}

TEST_F(ScannerTest, CommentOf2000CharactersFitsAnd2001StopsWithError2) {
  OpenWith("x{" + std::string(maxSym, 'a') + "}y");
  LongString text;
  NextComment(t, text);
  EXPECT_EQ(text.length, maxSym);

  platform::close(t.dest.file);
  OpenWith("x{" + std::string(maxSym - 1, 'a') + "\r\n}");
  try {
    NextComment(t, text);
    FAIL() << "no error for 2001 characters";
  } catch (const platform::ProgramExit& e) {
    EXPECT_EQ(e.code, 1);
  }
  EXPECT_EQ(Row(1), "*** Error: Comment doesn't fit in data structure, increase maxSym");
  EXPECT_EQ(Dest(), "x");  // the destination keeps what was copied
}

}  // namespace
