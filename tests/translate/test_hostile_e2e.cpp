// translate and hostile bytes: escape sequences, bells, NUL and code 26 in
// the files and the file names, invalid UTF-8 typed at a prompt, lines of
// 100 MB, a comment and a literal that never end. Nothing acts on the
// terminal, nothing hangs, the memory stays small.
#include <gtest/gtest.h>
#include <termios.h>

#include <string>
#include <vector>

#include "run_translate.h"
#include "tests/support/bounded_run.h"
#include "dialogue_pty.h"
#include "tests/support/pty_session.h"

using namespace testsupport;
using namespace dialogue_pty;

namespace {

// The bytes a hostile file holds: erase the screen, set the window title
// (ended by a bell), a bell, code 26, 0x9B (a control sequence introducer
// to some terminals). (In a comment NUL and code 1 are the codes of a line
// break, shown and written as one.)
const std::string kHostile = "\x1b[2J\x1b]0;PWNED\x07!\x07\x1a\x9b" "1m";
// The same as the screen shows it: every byte a glyph but the bell, which
// rings (one of the four codes that act on the DOS screen).
const std::string kHostileShown = "\xe2\x86\x90[2J\xe2\x86\x90]0;PWNED!\xe2\x86\x92\xc2\xa2" "1m";

// A comment the dictionary lacks, made of hostile bytes, goes through the
// whole dialogue; the dictionary's name holds them too. The screen shows
// glyphs, the terminal keeps its title and modes, and the saved pair is
// the bytes of the comment.
TEST(Hostile, BytesOfTheFilesAndTheNamesShowAsGlyphs) {
  ScratchDir dir;
  const std::string dict = "w\x1b]0;PWNED\x07\x1b[2J.dic";
  WriteFile(dir / "p.pas", "program P;\r\n{" + kHostile + "}\r\nend.\r\n");
  WriteFile(dir / dict, "DHaus\r\nE\x1b]2;PWNED\x07\r\n");
  PtySession s;
  ASSERT_TRUE(pty_start(s, {.program = BIN_DIR "/translate", .args = {"p", "o", dict}, .cwd = dir.path.string()}));
  ASSERT_TRUE(TypeAt(s, kWhat, "\r"));
  EXPECT_EQ(pty_row(s, 4), kHostileShown) << pty_screen_text(s);
  EXPECT_TRUE(pty_cell_bold(s, 1, 4));
  ASSERT_TRUE(TypeAt(s, kThat, "\r"));
  ASSERT_TRUE(TypeAt(s, kOkay, "y"));
  EXPECT_EQ(pty_row(s, 3), kHostileShown) << pty_screen_text(s);
  EXPECT_EQ(pty_row(s, 7), kHostileShown) << pty_screen_text(s);
  ASSERT_TRUE(pty_wait_for_text(s, kSave)) << pty_screen_text(s);
  // The name in the question: ESC as "←"; the bell rings.
  EXPECT_NE(pty_screen_text(s).find("w←]0;PWNED←[2J.dic has been updated by you."), std::string::npos)
      << pty_screen_text(s);
  ASSERT_TRUE(TypeAt(s, kSave, "y"));
  ASSERT_TRUE(pty_wait_exit(s)) << pty_screen_text(s);
  EXPECT_EQ(pty_exit_code(s), 0) << pty_screen_text(s);
  EXPECT_TRUE(pty_termios_unchanged(s)) << pty_termios_diff(s);
  EXPECT_EQ(pty_terminal_oddities(s), "");
  EXPECT_NE(ReadFile(dir / dict).find("D" + kHostile + "\r\nE" + kHostile + "\r\n"), std::string::npos);
  EXPECT_EQ(ReadFile(dir / "o.pas"), "program P;\r\n{" + kHostile + "}\r\nend.\r\n");
}

// A run-time error names the file it failed on; on the terminal a name
// with an escape sequence shows as glyphs there too.
TEST(Hostile, RuntimeErrorNamingAHostileFile) {
  ScratchDir dir;
  WriteFile(dir / "p.pas", "program P;\r\n");
  WriteFile(dir / "w.dic", "DHaus\r\nEhouse\r\n");
  PtySession s;
  ASSERT_TRUE(pty_start(s, {.program = BIN_DIR "/translate",
                            .args = {"p", "no\x1b]0;PWNED\x07\x1b[2J/o", "w"},
                            .cwd = dir.path.string()}));
  ASSERT_TRUE(pty_wait_exit(s)) << pty_screen_text(s);
  EXPECT_EQ(pty_exit_code(s), 3);
  EXPECT_NE(pty_screen_text(s).find("no←]0;PWNED•←[2J/o.pas"), std::string::npos) << pty_screen_text(s);
  EXPECT_EQ(pty_terminal_oddities(s), "");
  EXPECT_TRUE(pty_termios_unchanged(s)) << pty_termios_diff(s);
}

// Typed bytes that are not UTF-8 (a stray continuation byte, a cut
// sequence, 0xFF, a C1 control) each become "?"; the rest stays.
TEST(Hostile, InvalidUtf8TypedAtAPrompt) {
  ScratchDir dir;
  WriteFile(dir / "p.pas", "program P;\r\n{ Tag }\r\nend.\r\n");
  WriteFile(dir / "w.dic", "DHaus\r\nEhouse\r\n");
  PtySession s;
  ASSERT_TRUE(pty_start(s, {.program = BIN_DIR "/translate", .args = {"p", "o", "w"}, .cwd = dir.path.string()}));
  ASSERT_TRUE(TypeAt(s, kWhat, "~\r"));
  // A cut sequence gives one "?" per byte.
  ASSERT_TRUE(TypeAt(s, kThat, "\x80" "a\xc3(b\xff" "c\xc2\x9b" "d\xe2\x82" "\r"));
  ASSERT_TRUE(pty_wait_for_text(s, kOkay)) << pty_screen_text(s);
  EXPECT_EQ(pty_row(s, 7), " ?a?(b?c?d??") << pty_screen_text(s);
  ASSERT_TRUE(TypeAt(s, kOkay, "y"));
  ASSERT_TRUE(TypeAt(s, kSave, "y"));
  ASSERT_TRUE(pty_wait_exit(s)) << pty_screen_text(s);
  EXPECT_EQ(pty_exit_code(s), 0);
  EXPECT_EQ(pty_terminal_oddities(s), "");
  EXPECT_NE(ReadFile(dir / "w.dic").find("DTag\r\nE?a?(b?c?d??\r\n"), std::string::npos) << ReadFile(dir / "w.dic");
  EXPECT_EQ(ReadFile(dir / "o.pas"), "program P;\r\n{ ?a?(b?c?d?? }\r\nend.\r\n");
}

constexpr long kMemoryBoundKb = 64 * 1024;  // also under the sanitizers, which stay below 21 MB here

constexpr size_t kBig = 100u << 20;

// Files of 100 MB (made here in one go, removed after) in a batch run:
// each ends as stated, in bounded time, with little memory; the source is
// never changed and, where no comment is rewritten, copied byte for byte.
TEST(Hostile, HundredMegabyteLines) {
  struct Case {
    const char* name;
    const char* file;  // the big file: "p.pas" or "w.dic"
    std::string head, pattern, tail;
    int exit_code;
    bool copied;  // the destination is the source
    std::string written{};  // what the pattern becomes in the destination, if not itself
  };
  const Case cases[] = {
      {"a line of program text", "p.pas", "x := ", "a + b; ", "\r\n", 0, true},
      // NUL and code 1 are written as CR and LF, the line break codes.
      {"NUL, 1, 26 and ESC, no line end", "p.pas", "", std::string("\0\x01\x1a\x1b[2J", 7), "", 0, true,
       "\r\n\x1a\x1b[2J"},
      {"a literal that never ends", "p.pas", "x := '", "{ not a comment } (* nor this *)", "", 0, true},
      {"a line inside a comment", "p.pas", "{ ", "Wort ", " }\r\n", 1, false},
      {"a comment that never ends", "p.pas", "x; (* ", "Wort ", "", 1, false},
      {"a dictionary line", "w.dic", "D", "Wort ", "\r\nEword\r\n", 1, false},
      {"a dictionary line of blanks", "w.dic", "DHaus", " ", "\r\nEhouse\r\n", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    WriteFile(dir / "p.pas", "x;\r\n");
    WriteFile(dir / "w.dic", "DHaus\r\nEhouse\r\n");
    const std::string big = (dir / c.file).string();
    write_big_file(big, c.head, c.pattern, kBig, c.tail);
    const size_t before = file_digest(big);
    const BoundedRun r = run_bounded({.argv = {BIN_DIR "/translate", "p", "o", "w", "0"},
                                      .cwd = dir.path.string(),
                                      .stdin_path = (dir / "p.pas").string(),  // no answers: not asked
                                      .stdout_path = (dir / "transcript.txt").string(),
                                      .stderr_path = (dir / "err.txt").string(),
                                      .env = {"LC_ALL=C.UTF-8", "TERM=dumb"}});
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, c.exit_code) << "signal " << r.signal << "\n" << ReadFile(dir / "err.txt");
    EXPECT_GT(r.max_rss_kb, 0);
    EXPECT_LT(r.max_rss_kb, kMemoryBoundKb);
    EXPECT_EQ(file_digest(big), before);
    if (c.copied && std::string(c.file) == "p.pas") {
      size_t expected = before;
      if (!c.written.empty()) {
        write_big_file((dir / "expected").string(), c.head, c.written, kBig, c.tail);
        expected = file_digest((dir / "expected").string());
      }
      EXPECT_EQ(file_digest((dir / "o.pas").string()), expected);
    }
    std::printf("%-32s exit %d, peak RSS %ld KB\n", c.name, r.exit_code, r.max_rss_kb);
  }
}

}  // namespace
