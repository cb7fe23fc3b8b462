// translate's dialogue on terminals of other sizes and with standard output
// redirected: the screen model stays 80 by 25, the terminal shows a view of
// it, and the transcript goes to standard output beside the terminal.
#include <gtest/gtest.h>

#include <string>

#include "dialogue_pty.h"
#include "run_translate.h"
#include "tests/support/pty_session.h"

using namespace testsupport;
using namespace dialogue_pty;

namespace {

const std::string kSource = "program P;\r\n{ Guten Tag }\r\nx := 1; { Zaehler }\r\nbegin\r\nend.\r\n";
const std::string kDictionary = "DHaus\r\nEhouse\r\n";

// The screen at the second question of the first comment, as the model holds it.
const char* const kLines[] = {
    "While translating...",
    "Während der Übersetzung von...",
    "",
    " Guten Tag",
    "",
    "...the following part couldn't be translated",
    "...konnte folgender Bestandteil davon nicht übersetzt werden:",
    "",
    "111112333",
    "Guten Tag",
    "",
    "Please enter an appropriate entry into the database!",
    "Ergänzen Sie bitte die Datenbasis um einen geeigneten Eintrag!",
    "",
    "Translate what (~ =shown part, <CR> = whole sentence):",
    "Was übersetzen (~ =angezeigtes Stück, <CR> = gesamter Kommentar):",
    "~",
    "",
    "Translate that to (<CR> = itself)",
    "In was übersetzen (<CR> = in sich selbst):",
    "half",
};

struct TerminalView : ::testing::Test {
  ScratchDir dir;
  void SetUp() override {
    WriteFile(dir / "p.pas", kSource);
    WriteFile(dir / "w.dic", kDictionary);
  }
  bool AllLinesShown(const PtySession& s) {
    for (int line = 1; line <= 21; ++line) {
      if (pty_row(s, line) != kLines[line - 1]) return false;
    }
    return pty_row(s, 22).empty();
  }
};

TEST_F(TerminalView, ShrinkNarrowRedrawAndGrowBack) {
  PtySession s;
  ASSERT_TRUE(pty_start(s, {.program = BIN_DIR "/translate", .args = {"p", "o", "w"}, .cwd = dir.path.string()}));
  ASSERT_TRUE(TypeAt(s, kWhat, "~\r"));
  ASSERT_TRUE(TypeAt(s, kThat, "half"));
  ASSERT_TRUE(pty_wait_until(s, [&] { return AllLinesShown(s); })) << pty_screen_text(s);

  // 20 lines: the lines that end with the cursor's line, 2 to 21.
  pty_resize(s, 20, 80);
  ASSERT_TRUE(pty_wait_until(s, [&] { return pty_row(s, 1) == kLines[1]; })) << pty_screen_text(s);
  for (int line = 1; line <= 20; ++line) EXPECT_EQ(pty_row(s, line), kLines[line]) << line;
  EXPECT_EQ(pty_cursor_line(s), 20);
  EXPECT_EQ(pty_cursor_col(s), 5);
  // Typing goes on at the cursor.
  pty_send(s, "!");
  ASSERT_TRUE(pty_wait_until(s, [&] { return pty_row(s, 20) == "half!"; })) << pty_screen_text(s);
  pty_send(s, keys::kBackspace);
  ASSERT_TRUE(pty_wait_until(s, [&] { return pty_row(s, 20) == "half"; })) << pty_screen_text(s);

  // Back to 25 lines: every line again.
  pty_resize(s, 25, 80);
  ASSERT_TRUE(pty_wait_until(s, [&] { return AllLinesShown(s); })) << pty_screen_text(s);
  EXPECT_EQ(pty_cursor_line(s), 21);

  // 60 columns: longer lines are cut with "›" in the last column.
  pty_resize(s, 25, 60);
  const std::string cut = "...konnte folgender Bestandteil davon nicht übersetzt werde\xE2\x80\xBA";
  ASSERT_TRUE(pty_wait_until(s, [&] { return pty_row(s, 7) == cut; })) << pty_screen_text(s);
  EXPECT_EQ(pty_row(s, 1), kLines[0]);
  EXPECT_EQ(pty_row(s, 6), kLines[5]);  // 44 characters: whole
  EXPECT_EQ(pty_cell_text(s, 60, 16), "\xE2\x80\xBA");
  EXPECT_EQ(pty_cell_text(s, 60, 15), "");  // 54 characters: not cut

  // Ctrl-L draws the whole view again over whatever stands on the terminal.
  const std::string noise = "\x1b[H\x1b[2Jnoise";
  ASSERT_EQ(::write(s.slave, noise.data(), noise.size()), static_cast<ssize_t>(noise.size()));
  ASSERT_TRUE(pty_wait_for_text(s, "noise"));
  pty_send(s, "\x0c");
  ASSERT_TRUE(pty_wait_until(s, [&] { return pty_row(s, 7) == cut && pty_row(s, 1) == kLines[0]; }))
      << pty_screen_text(s);
  EXPECT_FALSE(pty_wait_for_text(s, "noise", 0));

  pty_resize(s, 25, 80);
  ASSERT_TRUE(pty_wait_until(s, [&] { return AllLinesShown(s); })) << pty_screen_text(s);
  pty_send(s, keys::kCtrlC);
  ASSERT_TRUE(pty_wait_exit(s));
  EXPECT_TRUE(pty_termios_unchanged(s)) << pty_termios_diff(s);
}

// Standard output redirected: the dialogue on the terminal through
// /dev/tty, the transcript in the file with each answer as finally typed.
// Up brings back an earlier answer of the run.
TEST_F(TerminalView, StandardOutputRedirectedGetsTheTranscript) {
  PtySession s;
  ASSERT_TRUE(pty_start(s, {.program = "/bin/sh",
                            .args = {"-c", "exec \"$0\" p o w > log.txt", BIN_DIR "/translate"},
                            .cwd = dir.path.string()}));
  ASSERT_TRUE(TypeAt(s, kWhat, "~\r"));
  // Typed with a mistake, a Backspace and a Tab.
  ASSERT_TRUE(TypeAt(s, kThat, "goox" + std::string(keys::kBackspace) + "d\tday"));
  ASSERT_TRUE(pty_wait_for_text(s, "good day")) << pty_screen_text(s);
  pty_send(s, "\r");
  ASSERT_TRUE(TypeAt(s, kOkay, "y"));
  ASSERT_TRUE(TypeAt(s, kWhat, "\r"));
  // Up: the last answer typed, "good day" (the empty one is not kept);
  // twice: the one before; Down: back again.
  ASSERT_TRUE(TypeAt(s, kThat, std::string(keys::kUp) + std::string(keys::kUp)));
  ASSERT_TRUE(pty_wait_until(s, [&] { return pty_row(s, pty_cursor_line(s)) == "~"; })) << pty_screen_text(s);
  pty_send(s, keys::kDown);
  ASSERT_TRUE(pty_wait_until(s, [&] { return pty_row(s, pty_cursor_line(s)) == "good day"; }))
      << pty_screen_text(s);
  pty_send(s, "\r");
  ASSERT_TRUE(TypeAt(s, kOkay, "y"));
  ASSERT_TRUE(TypeAt(s, kSave, "y"));
  ASSERT_TRUE(pty_wait_exit(s)) << pty_screen_text(s);
  EXPECT_EQ(pty_exit_code(s), 0) << pty_screen_text(s);
  EXPECT_TRUE(pty_termios_unchanged(s)) << pty_termios_diff(s);
  EXPECT_EQ(pty_terminal_oddities(s), "");

  const std::string log = ReadFile(dir / "log.txt");
  EXPECT_EQ(log.find('\x1b'), std::string::npos) << log;
  EXPECT_NE(log.find("In was übersetzen (<CR> = in sich selbst):\ngood day\nFROM | VON :"), std::string::npos)
      << log;
  EXPECT_EQ(log.find("goox"), std::string::npos) << log;
  EXPECT_NE(log.find("NEW | NEU:  good day"), std::string::npos) << log;
  EXPECT_NE(log.find("Soll die aktuelle Form abgespeichert werden? [J/N] Y\n"), std::string::npos) << log;
  const std::string dictionary = ReadFile(dir / "w.dic");
  EXPECT_NE(dictionary.find("DGuten Tag\r\nEgood day\r\n"), std::string::npos) << dictionary;
  EXPECT_NE(dictionary.find("DZaehler\r\nEgood day\r\n"), std::string::npos) << dictionary;
}

}  // namespace
