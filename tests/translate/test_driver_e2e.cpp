// translate end to end: batch runs with the transcript (scanner cases, exit
// codes, run-time errors, the same file under two names) and runs in a
// pseudo-terminal read back through a terminal emulator (usage and error
// screens, the terminal's mode, escape sequences from a source shown inert).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "run_translate.h"
#include "tests/support/pty_session.h"

namespace {

using namespace testsupport;

// A dictionary whose pieces translate to themselves: the rewritten source
// shows how the comments were cut and written.
const std::string kDictionary =
    "DZaehler setzen\r\nEset counter\r\n"
    "DZeile eins\r\nEline one\r\n"
    "DZeile zwei\r\nEline two\r\n"
    "D{Zeile eins\r\nE{line one\r\n"
    "D// x\r\nE// y\r\n";

struct DriverBatch : ::testing::Test {
  ScratchDir dir;
  void SetUp() override { WriteFile(dir / "w.dic", kDictionary); }
  RunResult Translate(const std::string& source, const std::string& args = "src dst w") {
    WriteFile(dir / "src.pas", source);
    return RunTranslate(dir, args, "");
  }
};

TEST_F(DriverBatch, ScannerCasesThroughTheWholeProgram) {
  struct Case {
    const char* name;
    std::string source;
    std::string dest;
  } cases[] = {
      {"no comment: a byte-for-byte copy", "program p;\r\nbegin\r\n\tx := (a+b)*'(*{';\r\nend.\r\n",
       "program p;\r\nbegin\r\n\tx := (a+b)*'(*{';\r\nend.\r\n"},
      {"brace comment", "x := 1; { Zaehler setzen } y;\r\n", "x := 1; { set counter    } y;\r\n"},
      {"paren-star comment in braces", "(*Zeile eins*)", "{line one  }"},
      {"directives stay, paren-star in braces", "{$R+}(*$I-*)", "{$R+}{$I-}"},
      {"two lines, CR LF", "  {Zeile eins\r\n  Zeile zwei}\r\n", "  {line one  }\r\n{  line two  }\r\n"},
      {"two lines, LF alone", "  {Zeile eins\n  Zeile zwei}\n", "  {line one  }\n{  line two  }\n"},
      {"empty comments vanish", "a{}b(**)c", "abc"},
      {"comments do not nest", "{{Zeile eins}x}", "(*{line one  *)x}"},
      {"quote in a comment, opener in a literal", "s := '{'; {Zeile eins}", "s := '{'; {line one  }"},
      {"the source ends inside a comment", "x;\r\n{Zeile eins", "x;\r\n{Zeile eins"},
      {"the source ends inside a literal", "s := 'abc", "s := 'abc"},
      // Line comments: no padding, the opener and the blanks as they were.
      {"line comment behind code", "x := 1; //  Zaehler setzen \r\ny;\r\n", "x := 1; //  set counter \r\ny;\r\n"},
      {"line comment alone on its line, LF", "//Zeile eins\nbegin\n", "//line one\nbegin\n"},
      {"further slashes stay the opener's", "/// Zeile eins\r\n//// Zeile zwei", "/// line one\r\n//// line two"},
      {"a brace in a line comment opens nothing", "// {Zeile eins\r\n{Zeile zwei}", "// {line one\r\n{line two  }"},
      {"empty line comments stay", "a //\r\n//\n", "a //\r\n//\n"},
      {"// in a literal and in a comment", "s := '//'; { // x }", "s := '//'; { // y }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult r = Translate(c.source);
    EXPECT_EQ(r.code, 0) << r.err << r.out;
    EXPECT_EQ(ReadFile(dir / "dst.pas"), c.dest);
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos);  // a transcript: no escape sequence
  }
}

// A comment wrapped at the line limit in a source with LF line ends: the
// line end of the wrap is LF alone too.
TEST_F(DriverBatch, WrapInAnLfSourceWritesLf) {
  std::string text;
  for (int k = 0; k < 120; ++k) text += "wort ";
  text.pop_back();  // 599 characters; a blank at every fifth
  WriteFile(dir / "src.pas", "x;\n{" + text + "}\n");
  const RunResult r = RunTranslate(dir, "src dst w 0", "n\n");  // dummy mode; not saved
  EXPECT_EQ(r.code, 0) << r.err;
  // The first line is full up to column 510; the text goes on after the blank.
  EXPECT_EQ(ReadFile(dir / "dst.pas"), "x;\n{" + text.substr(0, 509) + "}\n{" + text.substr(509) + "}\n");
}

// In dummy mode a source whose comments are all line comments comes out
// byte for byte, whatever they hold, and the transcript shows each piece.
TEST_F(DriverBatch, LineCommentsInDummyModeComeOutByteForByte) {
  const std::string source =
      "unit U;\r\n"
      "// Lizenz: frei f\x81r alle\r\n"
      "interface // Schnittstelle  \r\n"
      "//for (i=0; i<len; i++) {\r\n"
      "//   it's (* not *) a { comment }\r\n"
      "///\r\n"
      "//$Id: u.pas 1 $\r\n"
      "const S = 'http://x'; //   viele   Leerzeichen   \r\n"
      "implementation\r\n"
      "end. // Ende";
  WriteFile(dir / "src.pas", source);
  const RunResult r = RunTranslate(dir, "src dst w 0", "n\n");  // the grown dictionary not saved
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(ReadFile(dir / "dst.pas"), source);
  EXPECT_NE(r.out.find("OLD | ALT: for (i=0; i<len; i++) {\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("NEW | NEU:    it's (* not *) a { comment }\n"), std::string::npos) << r.out;
}

// What today's sources need and the DOS limits refused: a comment of 5000
// characters, a banner "word" of 120, an answer of 300 characters, and a
// dictionary of more than 60000 characters on each side.
TEST_F(DriverBatch, TodaysLimitsGoThrough) {
  std::string header;  // one piece: no line break in it
  for (int k = 0; k < 200; ++k) header += "Satz " + std::to_string(k) + " der Lizenz, lang genug. ";
  ASSERT_GT(header.size(), 5000u);
  const std::string banner(120, '*');
  const std::string answer(300, 'a');
  std::string dictionary;
  for (int k = 0; k < 70; ++k) {
    const std::string phrase = std::to_string(k) + std::string(1000, 'w');
    dictionary += "D" + phrase + "\r\nE" + phrase + "\r\n";
  }
  WriteFile(dir / "big.dic", dictionary + "DGuten\r\nEGood\r\n");
  WriteFile(dir / "src.pas", "{" + header + "}\r\n{" + banner + "}\r\n{ Guten Tag }\r\n");
  // The header is its own translation (first and second question: Enter);
  // the banner, without letters, is no question; "Tag" gets the long
  // answer; then save.
  const RunResult r = RunTranslate(dir, "src dst big", "\n\ny\n~\n" + answer + "\ny\ny\n");
  ASSERT_EQ(r.code, 0) << r.err << r.out.substr(r.out.size() > 2000 ? r.out.size() - 2000 : 0);
  const std::string dest = ReadFile(dir / "dst.pas");
  EXPECT_NE(dest.find("{" + banner + "}"), std::string::npos);
  EXPECT_NE(dest.find("{Satz 0 der Lizenz"), std::string::npos);  // wrapped at column 511 into lines
  EXPECT_NE(dest.find("{ Good " + answer + " }"), std::string::npos) << dest.substr(dest.size() - 400);
  const std::string saved = ReadFile(dir / "big.dic");
  EXPECT_NE(saved.find("DTag\r\nE" + answer + "\r\n"), std::string::npos);
  EXPECT_NE(saved.find("D69" + std::string(1000, 'w') + "\r\n"), std::string::npos);
  EXPECT_GT(saved.size(), 2u * 70000u);
}

TEST_F(DriverBatch, TranscriptShowsOldAndNew) {
  const RunResult r = Translate("x := 1; {  Zaehler setzen }\r\n");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("OLD | ALT:   Zaehler setzen \n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("NEW | NEU:   set counter    \n"), std::string::npos) << r.out;
}

TEST_F(DriverBatch, ExitCodesAndMessages) {
  WriteFile(dir / "src.pas", "x");
  std::filesystem::create_directory(dir / "dir.dic");
  struct Case {
    const char* name;
    std::string args;
    int code;
    std::string out;  // in the transcript
    std::string err;  // on standard error; empty: nothing
  } cases[] = {
      {"usage", "", 1, "TRANSLATE V1.00", ""},
      {"bad fourth parameter", "src dst w 3", 1, "Calling syntax", ""},
      {"missing source", "nix dst w", 1, "*** Error: Couldn't open source file ", ""},
      {"same names", "src SRC w", 1, "*** Fehler: Quell- und Zieldatei m\xc3\xbcssen verschieden sein", ""},
      {"missing dictionary", "src dst nix", 1, "*** Fehler: Konnte W\xc3\xb6rterbuch ", ""},
      {"dictionary is a directory", "src dst dir", 5, "", "Runtime error 5 at open of "},
      {"destination cannot be created", "src no/such/dst w", 3, "", "Runtime error 3 at create of "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult r = RunTranslate(dir, c.args, "");
    EXPECT_EQ(r.code, c.code);
    if (!c.out.empty()) {
      EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
    }
    if (c.err.empty()) {
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "dst.pas"));  // no file touched by a failed start
}

TEST_F(DriverBatch, SameFileUnderTwoNamesLeavesTheSourceAlone) {
  const std::string source = "program p; { Zaehler setzen } end.\r\n";
  WriteFile(dir / "src.pas", source);
  std::filesystem::create_hard_link(dir / "src.pas", dir / "hard.pas");
  std::filesystem::create_symlink("src.pas", dir / "soft.pas");
  for (const char* dest : {"hard", "soft", "Src", "./sub/../src.PAS"}) {
    SCOPED_TRACE(dest);
    const RunResult r = RunTranslate(dir, std::string("src ") + dest + " w", "");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("*** Error: Source and destination file must be different"), std::string::npos) << r.out;
    EXPECT_EQ(ReadFile(dir / "src.pas"), source);
  }
}

TEST_F(DriverBatch, CaseFallbackFindsSourceAndDictionary) {
  WriteFile(dir / "demo.pas", "{Zeile eins}");
  const RunResult r = RunTranslate(dir, "Demo out W", "");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(ReadFile(dir / "out.pas"), "{line one  }");
}

TEST_F(DriverBatch, DiskFullKeepsWhatWasWrittenAndReportsError101) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  WriteFile(dir / "src.pas", std::string(200000, 'x'));
  std::filesystem::create_symlink("/dev/full", dir / "full.pas");
  const RunResult r = RunTranslate(dir, "src full w", "");
  EXPECT_EQ(r.code, 101);
  EXPECT_EQ(r.err, "Runtime error 101 at write to " + std::filesystem::canonical(dir.path).string() + "/full.pas\n");
}

// In a pseudo-terminal of 80x25.

struct DriverTerminal : ::testing::Test {
  ScratchDir dir;
  PtySession s;
  void Start(std::vector<std::string> args) {
    ASSERT_TRUE(pty_start(s, {.program = BIN_DIR "/translate", .args = std::move(args), .cwd = dir.path.string()}));
  }
};

const std::string kLine79 = [] {
  std::string line;
  for (int i = 0; i < 79; ++i) line += "\xe2\x94\x80";  // U+2500
  return line;
}();

TEST_F(DriverTerminal, UsageScreen) {
  Start({});
  ASSERT_TRUE(pty_wait_for_text(s, "Datenbankeintr\xc3\xa4ge!")) << pty_screen_text(s);
  ASSERT_TRUE(pty_wait_exit(s));
  EXPECT_EQ(pty_exit_code(s), 1);
  // The banner: 79 characters of half blocks and text.
  std::string half;
  for (int i = 0; i < 9; ++i) half += "\xe2\x96\x84\xe2\x96\x80";
  half += "\xe2\x96\x84";
  const std::string banner = half + " TRANSLATE V1.00 * translates comments * " + half;
  const std::string screen = pty_screen_text(s);
  EXPECT_NE(screen.find(banner + "\n"), std::string::npos) << screen;
  EXPECT_NE(screen.find(kLine79 + "\n"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Dieses Programm \xc3\xbc" "bersetzt die Kommentare"), std::string::npos) << screen;
  EXPECT_TRUE(pty_termios_unchanged(s)) << pty_termios_diff(s);
}

TEST_F(DriverTerminal, ErrorScreens) {
  WriteFile(dir / "src.pas", "x");
  const std::string cwd = std::filesystem::canonical(dir.path).string();
  struct Case {
    std::vector<std::string> args;
    std::string english;
    std::string german;
  } cases[] = {
      {{"nix"}, "*** Error: Couldn't open source file " + cwd + "/nix.pas",
       "*** Fehler: Konnte Quelltext " + cwd + "/nix.pas nicht \xc3\xb6" "ffnen"},
      {{"src", "SRC.PAS", "w"}, "*** Error: Source and destination file must be different",
       "*** Fehler: Quell- und Zieldatei m\xc3\xbcssen verschieden sein"},
      {{"src", "dst", "w\xc3\xb6rter"}, "*** Error: Couldn't open dictionary " + cwd + "/w\xc3\xb6rter.dic",
       "*** Fehler: Konnte W\xc3\xb6rterbuch " + cwd + "/w\xc3\xb6rter.dic nicht \xc3\xb6" "ffnen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english);
    PtySession run;
    ASSERT_TRUE(pty_start(run, {.program = BIN_DIR "/translate", .args = c.args, .cwd = dir.path.string()}));
    ASSERT_TRUE(pty_wait_for_text(run, "*** Fehler: ")) << pty_screen_text(run);
    ASSERT_TRUE(pty_wait_exit(run));
    EXPECT_EQ(pty_exit_code(run), 1);
    // Long names wrap at column 80, as on the text screen.
    std::string line1 = pty_row(run, 1);
    if (c.english.size() > line1.size() && pty_row(run, 2) != "") line1 += pty_row(run, 2);
    EXPECT_EQ(line1, c.english) << pty_screen_text(run);
    EXPECT_EQ(pty_row(run, 12), kLine79);
    std::string line13 = pty_row(run, 13);
    if (pty_row(run, 14) != "") line13 += pty_row(run, 14);
    EXPECT_EQ(line13, c.german) << pty_screen_text(run);
    EXPECT_TRUE(pty_termios_unchanged(run)) << pty_termios_diff(run);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "dst.pas"));
}

TEST_F(DriverTerminal, EscapeSequenceFromASourceIsShownAsGlyphs) {
  // The comment holds "clear the screen", "set the title" and the byte 0x9B
  // (a control sequence introducer to some terminals): on the screen they
  // are glyphs ("←" for code 27, "¢" for 0x9B), and the screen stays as it is.
  WriteFile(dir / "src.pas", "x; { \x1b[2J\x1b]0;t\x9b" "1m }\r\n");
  WriteFile(dir / "w.dic", "D\x1b[2J\x1b]0;t\x9b" "1m\r\nE\x1b[2J\x1b]0;t\x9b" "1m\r\n");
  Start({"src", "dst", "w"});
  ASSERT_TRUE(pty_wait_exit(s)) << pty_screen_text(s);
  EXPECT_EQ(pty_exit_code(s), 0) << pty_screen_text(s);
  const std::string glyphs = "\xe2\x86\x90[2J\xe2\x86\x90]0;t\xc2\xa2" "1m";  // ←[2J←]0;t¢1m
  EXPECT_EQ(pty_row(s, 1), "OLD | ALT:  " + glyphs) << pty_screen_text(s);
  EXPECT_EQ(pty_row(s, 2), "NEW | NEU:  " + glyphs) << pty_screen_text(s);
  EXPECT_TRUE(pty_termios_unchanged(s)) << pty_termios_diff(s);
  EXPECT_EQ(ReadFile(dir / "dst.pas"), "x; { \x1b[2J\x1b]0;t\x9b" "1m }\r\n");
}

}  // namespace
