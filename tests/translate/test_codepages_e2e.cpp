// translate on sources and dictionaries in the three code pages, end to end:
// one dictionary for all, the dictionary saved in its own code page (or in
// UTF-8, with a notice), columns in UTF-8, the options, typed UTF-8 under
// an ASCII locale.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "dialogue_pty.h"
#include "run_translate.h"
#include "tests/support/pty_session.h"

namespace {

// "Zähler für die Größe", "Länge der Straße" and the code: in each code page.
struct Program {
  const char* name;
  std::string zaehler, laenge;  // the two German phrases
};
const Program kPrograms[] = {
    {"cp437", "Z\x84hler f\x81r die Gr\x94\xE1" "e", "L\x84nge der Stra\xE1" "e"},
    {"cp1252", "Z\xE4hler f\xFCr die Gr\xF6\xDF" "e", "L\xE4nge der Stra\xDF" "e"},
    {"utf-8", "Z\xC3\xA4hler f\xC3\xBCr die Gr\xC3\xB6\xC3\x9F" "e", "L\xC3\xA4nge der Stra\xC3\x9F" "e"},
};

std::string Source(const Program& p) {
  return "program Ampel;\r\n{ " + p.zaehler + " }\r\nvar N: Integer; // " + p.laenge + "\r\nbegin\r\n  N := 1;\r\nend.\r\n";
}

// One dictionary in code page 437 translates the program in all three.
TEST(CodePagesE2e, OneDictionaryForAllThree) {
  const std::string dictionary = "D" + kPrograms[0].zaehler + "\r\nEcounter for the size\r\nD" + kPrograms[0].laenge +
                                 "\r\nElength of the street\r\n";
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    ScratchDir dir;
    WriteFile(dir / "w.dic", dictionary);
    WriteFile(dir / "src.pas", Source(p));
    const RunResult r = RunTranslate(dir, "src dst w", "");  // no question may come
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    EXPECT_EQ(ReadFile(dir / "dst.pas"),
              "program Ampel;\r\n{ counter for the size }\r\nvar N: Integer; // length of the street\r\nbegin\r\n"
              "  N := 1;\r\nend.\r\n");
    // The transcript shows the German text right, whatever its code page.
    EXPECT_NE(r.out.find("OLD | ALT:  Z\xC3\xA4hler f\xC3\xBCr die Gr\xC3\xB6\xC3\x9F" "e"), std::string::npos) << r.out;
    EXPECT_EQ(ReadFile(dir / "w.dic"), dictionary);
  }
}

// A code page 437 dictionary grown from a UTF-8 source is saved in code
// page 437 again; with a character 437 cannot hold, in UTF-8, and the save
// question says so first.
TEST(CodePagesE2e, TheDictionaryKeepsItsCodePageOrBecomesUtf8) {
  const std::string dictionary = "DZ\x84hler\r\nEcounter\r\n";
  const std::string source = "{ Z\xC3\xA4hler }\r\n{ Gr\xC3\xB6\xC3\x9F" "e }\r\n";
  {
    ScratchDir dir;
    WriteFile(dir / "w.dic", dictionary);
    WriteFile(dir / "src.pas", source);
    const RunResult r = RunTranslate(dir, "src dst w", "\nsize\ny\ny\n");
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    EXPECT_EQ(ReadFile(dir / "dst.pas"), "{ counter }\r\n{ size  }\r\n");
    const std::string saved = ReadFile(dir / "w.dic");
    EXPECT_NE(saved.find("DZ\x84hler\r\nEcounter\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("DGr\x94\xE1" "e\r\nEsize\r\n"), std::string::npos) << saved;
    EXPECT_EQ(r.out.find("stored in UTF-8"), std::string::npos);
  }
  {
    ScratchDir dir;
    WriteFile(dir / "w.dic", dictionary);
    WriteFile(dir / "src.pas", source);
    const RunResult r = RunTranslate(dir, "src dst w", "\nsize \xE2\x82\xAC 5\ny\ny\n");  // "size € 5"
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    EXPECT_EQ(ReadFile(dir / "dst.pas"), "{ counter }\r\n{ size \xE2\x82\xAC 5 }\r\n");
    EXPECT_NE(r.out.find("It holds characters that cp437 cannot hold: it is stored in UTF-8."), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("es wird in UTF-8 gespeichert."), std::string::npos) << r.out;
    // The answer is echoed as typed, the euro sign too.
    EXPECT_NE(r.out.find("\nsize \xE2\x82\xAC 5\n"), std::string::npos) << r.out;
    const std::string saved = ReadFile(dir / "w.dic");
    EXPECT_NE(saved.find("DZ\xC3\xA4hler\r\nEcounter\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("DGr\xC3\xB6\xC3\x9F" "e\r\nEsize \xE2\x82\xAC 5\r\n"), std::string::npos) << saved;
  }
}

// In a UTF-8 source a character takes one column: the code behind a
// rewritten comment keeps its place, and the 511-column rule counts
// characters, never cutting one.
TEST(CodePagesE2e, Utf8ColumnsCountCharacters) {
  ScratchDir dir;
  WriteFile(dir / "w.dic", "DZ\xC3\xA4hler\r\nEcnt\r\n");
  std::string wide;
  for (int k = 0; k < 600; ++k) wide += "\xC3\xA4";
  WriteFile(dir / "src.pas", "x := 1; { Z\xC3\xA4hler } y := 2;\r\n{" + wide + "}\r\n");
  const RunResult r = RunTranslate(dir, "src dst w 0", "n\n");
  ASSERT_EQ(r.code, 0) << r.err;
  std::string first, second;
  for (int k = 0; k < 509; ++k) first += "\xC3\xA4";
  for (int k = 509; k < 600; ++k) second += "\xC3\xA4";
  EXPECT_EQ(ReadFile(dir / "dst.pas"),
            "x := 1; { cnt    } y := 2;\r\n{" + first + "}\r\n{" + second + "}\r\n");
}

TEST(CodePagesE2e, OptionsNameTheCodePages) {
  ScratchDir dir;
  // Without the options this would be taken for code page 437.
  WriteFile(dir / "w.dic", "DZ\xE4hler\r\nEcounter\r\n");
  WriteFile(dir / "src.pas", "{ Z\x84hler }\r\n");
  {
    const RunResult r = RunTranslate(dir, "--encoding=CP437 --dictionary-encoding cp1252 src dst w", "");
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    EXPECT_EQ(ReadFile(dir / "dst.pas"), "{ counter }\r\n");
  }
  {
    const RunResult r = RunTranslate(dir, "--encoding=latin9 src dst2 w", "");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("*** Error: Unknown code page \"latin9\": use cp437, cp1252 or utf-8"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("TRANSLATE source[.PAS]"), std::string::npos) << r.out;  // and the usage
  }
}

// Typed bytes that form UTF-8 are read as UTF-8 even under an ASCII locale.
TEST(CodePagesE2e, TypedUtf8UnderAnAsciiLocale) {
  ScratchDir dir;
  WriteFile(dir / "w.dic", "DZ\x84hler\r\nEcounter\r\n");
  WriteFile(dir / "src.pas", "{ Neu }\r\n");
  WriteFile(dir / "answers.txt", "\nZ\xC3\xA4hler \xC3\x9F\ny\ny\n");
  const std::string cmd = "cd '" + dir.path.string() + "' && LC_ALL=C LANG= TERM=dumb '" BIN_DIR
                          "/translate' src dst w < answers.txt > stdout.txt 2> stderr.txt";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << ReadFile(dir / "stderr.txt");
  EXPECT_NE(ReadFile(dir / "w.dic").find("DNeu\r\nEZ\x84hler \xE1\r\n"), std::string::npos) << ReadFile(dir / "w.dic");
}

// On a terminal: the piece, the digit line above its words and the FROM/TO
// screen show the German letters right whatever the source's code page,
// and letters typed in UTF-8 are stored in it, under LANG=C too (a UTF-8
// terminal without a locale; the screen then shows ASCII stand-ins).
TEST(CodePagesPty, GermanLettersOnTheScreenAndTyped) {
  struct Case {
    const char* name;
    std::string piece;    // "Größe ändern" in the code page
    std::string zaehler;  // "Zähler ß" in the code page
    bool langC;
  } cases[] = {
      {"cp437", "Gr\x94\xE1" "e \x84ndern", "Z\x84hler \xE1", false},
      {"cp1252", "Gr\xF6\xDF" "e \xE4ndern", "Z\xE4hler \xDF", false},
      {"utf-8", "Gr\xC3\xB6\xC3\x9F" "e \xC3\xA4ndern", "Z\xC3\xA4hler \xC3\x9F", false},
      {"utf-8", "Gr\xC3\xB6\xC3\x9F" "e \xC3\xA4ndern", "Z\xC3\xA4hler \xC3\x9F", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.langC ? " under LANG=C" : ""));
    ScratchDir dir;
    WriteFile(dir / "src.pas", "{ " + c.piece + " }\r\n");
    WriteFile(dir / "w.dic", "");
    testsupport::PtyOptions options{.program = BIN_DIR "/translate",
                                    .args = {"--encoding=" + std::string(c.name), "src", "dst", "w"},
                                    .cwd = dir.path.string()};
    if (c.langC) options.env = {"LANG=", "LC_ALL=", "LC_CTYPE="};
    testsupport::PtySession s;
    ASSERT_TRUE(testsupport::pty_start(s, options));
    ASSERT_TRUE(dialogue_pty::WaitForPrompt(s, "(~ ="));
    EXPECT_EQ(testsupport::pty_row(s, 4), c.langC ? " Grose andern" : " Größe ändern") << testsupport::pty_screen_text(s);
    EXPECT_EQ(testsupport::pty_row(s, 9), "111112333333");  // one digit per character
    testsupport::pty_send(s, "\r");                          // the whole piece
    ASSERT_TRUE(dialogue_pty::TypeAt(s, "(<CR> =", "Z\xC3\xA4hler \xC3\x9F\r"));  // "Zähler ß" typed in UTF-8
    ASSERT_TRUE(dialogue_pty::WaitForPrompt(s, "Okay [Y/N]?"));
    EXPECT_EQ(testsupport::pty_row(s, 7), c.langC ? " Zahler s" : " Zähler ß") << testsupport::pty_screen_text(s);
    testsupport::pty_send(s, "y");
    ASSERT_TRUE(dialogue_pty::TypeAt(s, "abgespeichert werden? [J/N]", "n"));
    ASSERT_TRUE(testsupport::pty_wait_exit(s)) << testsupport::pty_screen_text(s);
    EXPECT_EQ(testsupport::pty_exit_code(s), 0);
    EXPECT_EQ(ReadFile(dir / "dst.pas"), "{ " + c.zaehler + "     }\r\n");
  }
}

// Typed characters beyond code page 437 ("„5 €“") are edited as themselves
// and stored in the source's code page; where it has no code for them they
// show as the "?" they become before the answer is confirmed.
TEST(CodePagesPty, TypedCharactersBeyondCodePage437) {
  struct Case {
    const char* name;
    const char* edited;   // the answer line while it is typed
    const char* shown;    // the answer on the confirmation screen
    std::string stored;   // the answer in the destination and the dictionary
  } cases[] = {
      {"utf-8", "\u201e5 \u20ac\u201c", "\u201e5 \u20ac\u201c", "\xE2\x80\x9E" "5 \xE2\x82\xAC\xE2\x80\x9C"},
      {"cp1252", "\u201e5 \u20ac\u201c", "\u201e5 \u20ac\u201c", "\x84" "5 \x80\x93"},
      {"cp437", "\u201e5 \u20ac\u201c", "?5 ??", "?5 ??"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    WriteFile(dir / "src.pas", "{ Preis }\r\n");
    WriteFile(dir / "w.dic", "");
    testsupport::PtySession s;
    ASSERT_TRUE(testsupport::pty_start(s, {.program = BIN_DIR "/translate",
                                           .args = {"--encoding=" + std::string(c.name), "src", "dst", "w"},
                                           .cwd = dir.path.string()}));
    ASSERT_TRUE(dialogue_pty::TypeAt(s, "(~ =", "\r"));
    ASSERT_TRUE(dialogue_pty::TypeAt(s, "(<CR> =", "\u201e5 \u20ac\u201c"));
    ASSERT_TRUE(testsupport::pty_wait_for_text(s, c.edited)) << testsupport::pty_screen_text(s);
    testsupport::pty_send(s, "\r");
    ASSERT_TRUE(dialogue_pty::WaitForPrompt(s, "Okay [Y/N]?"));
    EXPECT_EQ(testsupport::pty_row(s, 7), std::string(" ") + c.shown) << testsupport::pty_screen_text(s);
    testsupport::pty_send(s, "y");
    ASSERT_TRUE(dialogue_pty::TypeAt(s, "abgespeichert werden? [J/N]", "y"));
    ASSERT_TRUE(testsupport::pty_wait_exit(s)) << testsupport::pty_screen_text(s);
    EXPECT_EQ(testsupport::pty_exit_code(s), 0);
    EXPECT_EQ(ReadFile(dir / "dst.pas"), "{ " + c.stored + " }\r\n");
    EXPECT_NE(ReadFile(dir / "w.dic").find("DPreis\r\nE" + c.stored + "\r\n"), std::string::npos)
        << ReadFile(dir / "w.dic");
  }
}

// Characters that code page 437 has no code for (typographic quotes, the
// euro sign) show as themselves, on a terminal and in the transcript.
TEST(CodePagesPty, CharactersBeyondCodePage437) {
  ScratchDir dir;
  WriteFile(dir / "src.pas", "{ Ein \x84Zitat\x93 kostet 5 \x80 }\r\n");  // Windows-1252
  WriteFile(dir / "w.dic", "");
  testsupport::PtySession s;
  ASSERT_TRUE(testsupport::pty_start(s, {.program = BIN_DIR "/translate",
                                         .args = {"--encoding=cp1252", "src", "dst", "w"},
                                         .cwd = dir.path.string()}));
  ASSERT_TRUE(testsupport::pty_wait_for_text(s, "(~ =")) << testsupport::pty_screen_text(s);
  EXPECT_EQ(testsupport::pty_row(s, 4), " Ein \xE2\x80\x9EZitat\xE2\x80\x9C kostet 5 \xE2\x82\xAC");
  EXPECT_EQ(testsupport::pty_row(s, 10), "Ein \xE2\x80\x9EZitat\xE2\x80\x9C kostet 5 \xE2\x82\xAC");
  EXPECT_EQ(testsupport::pty_row(s, 9), "1112344444567777778901");  // one digit per character
  testsupport::pty_signal(s, SIGTERM);
  ASSERT_TRUE(testsupport::pty_wait_exit(s));

  // The transcript of a batch run: in dummy mode the piece is shown and
  // written back as it was.
  const RunResult r = RunTranslate(dir, "--encoding=cp1252 src dst w 0", "n\n");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("OLD | ALT:  Ein \xE2\x80\x9EZitat\xE2\x80\x9C kostet 5 \xE2\x82\xAC"), std::string::npos) << r.out;
  EXPECT_EQ(ReadFile(dir / "dst.pas"), "{ Ein \x84Zitat\x93 kostet 5 \x80 }\r\n");
}

}  // namespace
