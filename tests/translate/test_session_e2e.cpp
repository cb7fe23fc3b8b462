// A whole interactive session of translate in a pseudo-terminal of 80x25,
// read back through a terminal emulator: the dialogue for a piece the
// dictionary does not know, a refused and a confirmed answer, the save
// question, and then the files and the terminal's mode.
#include <gtest/gtest.h>
#include <termios.h>

#include <string>

#include "run_translate.h"
#include "dialogue_pty.h"
#include "tests/support/pty_session.h"

using namespace testsupport;
using namespace dialogue_pty;

namespace {

const std::string kSource =
    "program Hello;\r\n"
    "{ Hello nice world }\r\n"
    "begin\r\n"
    "end.\r\n";

const std::string kDictionary = "DHallo\r\nEHello\r\n";

TEST(Session, DialogueConfirmationAndSave) {
  ScratchDir dir;
  WriteFile(dir / "prog.pas", kSource);
  WriteFile(dir / "words.dic", kDictionary);
  PtySession s;
  // Direction 2: the E phrases are looked up, the D phrases written.
  ASSERT_TRUE(pty_start(s, {.program = BIN_DIR "/translate",
                            .args = {"prog", "out", "words", "2"},
                            .cwd = dir.path.string()}));

  // The first screen of the dialogue: "Hello" is known, "nice world" is not.
  ASSERT_TRUE(TypeAt(s, kWhat, "~\r"));
  EXPECT_EQ(pty_row(s, 1), "While translating...");
  EXPECT_EQ(pty_row(s, 2), "Während der Übersetzung von...");
  EXPECT_EQ(pty_row(s, 4), " Hello nice world");
  EXPECT_TRUE(pty_cell_bold(s, 2, 4));
  EXPECT_FALSE(pty_cell_bold(s, 1, 1));
  EXPECT_EQ(pty_row(s, 6), "...the following part couldn't be translated");
  EXPECT_EQ(pty_row(s, 9), "1111233333");
  EXPECT_EQ(pty_row(s, 10), "nice world");
  EXPECT_TRUE(pty_cell_bold(s, 1, 10));
  EXPECT_FALSE(pty_cell_bold(s, 1, 9));
  EXPECT_EQ(pty_row(s, 12), "Please enter an appropriate entry into the database!");
  EXPECT_EQ(pty_row(s, 15), "Translate what (~ =shown part, <CR> = whole sentence):");

  // A first answer with a typo, refused with "n".
  ASSERT_TRUE(TypeAt(s, kThat, "schone Welt\r"));
  EXPECT_EQ(pty_row(s, 17), "~");
  ASSERT_TRUE(TypeAt(s, kOkay, "n"));
  EXPECT_EQ(pty_row(s, 1), "FROM | VON :");
  EXPECT_EQ(pty_row(s, 3), " nice world");
  EXPECT_EQ(pty_row(s, 5), "TO   | NACH:");
  EXPECT_EQ(pty_row(s, 7), " schone Welt");
  EXPECT_TRUE(pty_cell_bold(s, 2, 7));

  // The dialogue again, below the refused pair; now with the umlaut, typed
  // as UTF-8.
  ASSERT_TRUE(TypeAt(s, "Translate what (~ =shown part", "~\r"));
  ASSERT_TRUE(TypeAt(s, kThat, "sch\xC3\xB6ne Welt\r"));
  ASSERT_TRUE(pty_wait_until(s, [&] { return pty_row(s, 7) == " schöne Welt"; })) << pty_screen_text(s);
  ASSERT_TRUE(TypeAt(s, kOkay, "y"));
  EXPECT_EQ(pty_row(s, 1), "FROM | VON :");
  EXPECT_EQ(pty_row(s, 3), " nice world");
  EXPECT_EQ(pty_row(s, 7), " schöne Welt");

  // The save question, answered "y".
  ASSERT_TRUE(TypeAt(s, "Soll die aktuelle Form abgespeichert werden? [J/N]", "y"));
  EXPECT_EQ(pty_row(s, 2), "Should I store this new version to disk, too? [Y/N]");
  ASSERT_TRUE(pty_wait_exit(s)) << pty_screen_text(s);
  EXPECT_EQ(pty_exit_code(s), 0) << pty_screen_text(s);
  // The long scratch directory name may wrap the German lines: find the
  // question with the echo of the key behind it.
  EXPECT_NE(pty_screen_text(s).find("Soll die aktuelle Form abgespeichert werden? [J/N] Y\n"), std::string::npos)
      << pty_screen_text(s);
  EXPECT_TRUE(pty_termios_unchanged(s)) << pty_termios_diff(s);

  EXPECT_EQ(ReadFile(dir / "out.pas"),
            "program Hello;\r\n"
            "{ Hallo sch\x94ne Welt }\r\n"
            "begin\r\n"
            "end.\r\n");
  // Saved with the D line first, as in the file read; buckets in ascending
  // order: "nice world" 175, the built-ins 527, "Hello" 1955.
  EXPECT_EQ(ReadFile(dir / "words.dic"),
            "Dsch\x94ne Welt\r\nEnice world\r\n" + BuiltinLines() + "DHallo\r\nEHello\r\n");
}

}  // namespace
