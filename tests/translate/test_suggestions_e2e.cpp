// The suggestions on a terminal: shown after the first answer, taken with
// Up in the order shown (Down goes back), confirmed and saved as any
// answer; --no-suggestions gives the DOS screen; a piece without letters
// is no question. And in the transcript of a batch run.
#include <gtest/gtest.h>

#include <string>

#include "dialogue_pty.h"
#include "run_translate.h"
#include "tests/support/pty_session.h"

using namespace testsupport;
using namespace dialogue_pty;

namespace {

const std::string kSource = "program P;\r\n{ Zaehler setzten }\r\n{ ************ }\r\nbegin\r\nend.\r\n";
const std::string kDictionary = "DZaehler setzen\r\nEset counter\r\nDZaehler lesen\r\nEread counter\r\n";
constexpr const char* kHeading = "Suggestions (Up takes one) | Vorschläge (Pfeil hoch übernimmt einen):";
constexpr const char* kUp = "\x1b[A";
constexpr const char* kDown = "\x1b[B";

// The line of the screen below the one that starts with text, or 0.
int LineBelow(const PtySession& s, std::string_view text) {
  for (int line = 1; line < 25; ++line) {
    if (pty_row(s, line).rfind(text, 0) == 0) return line + 1;
  }
  return 0;
}

// Waits until the answer line below the second question reads text.
::testing::AssertionResult AnswerReads(PtySession& s, const std::string& text) {
  if (pty_wait_until(s, [&] {
        const int line = LineBelow(s, kThat);
        return line > 0 && pty_row(s, line) == text;
      })) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "the answer line does not read \"" << text << "\":\n" << pty_screen_text(s);
}

TEST(SuggestionsPty, UpTakesThemInOrderAndDownGoesBack) {
  ScratchDir dir;
  WriteFile(dir / "src.pas", kSource);
  WriteFile(dir / "w.dic", kDictionary);
  PtySession s;
  ASSERT_TRUE(pty_start(s, {.program = BIN_DIR "/translate", .args = {"src", "dst", "w"}, .cwd = dir.path.string()}));
  ASSERT_TRUE(TypeAt(s, kWhat, "\r"));
  ASSERT_TRUE(WaitForPrompt(s, kThat));
  const int heading = LineBelow(s, kHeading);
  ASSERT_GT(heading, 0) << pty_screen_text(s);
  EXPECT_EQ(pty_row(s, heading), "96 %  Zaehler setzen → set counter");
  EXPECT_NE(pty_row(s, heading + 1).find("%  Zaehler lesen → read counter"), std::string::npos);
  pty_send(s, kUp);
  ASSERT_TRUE(AnswerReads(s, "set counter"));
  pty_send(s, kUp);
  ASSERT_TRUE(AnswerReads(s, "read counter"));
  pty_send(s, kDown);
  ASSERT_TRUE(AnswerReads(s, "set counter"));
  pty_send(s, "\r");
  ASSERT_TRUE(WaitForPrompt(s, kOkay));
  EXPECT_EQ(pty_row(s, 7), " set counter") << pty_screen_text(s);
  pty_send(s, "y");
  // The stars are no question: the next screen is the save question.
  ASSERT_TRUE(TypeAt(s, kSave, "y"));
  ASSERT_TRUE(pty_wait_exit(s)) << pty_screen_text(s);
  EXPECT_EQ(pty_exit_code(s), 0);
  EXPECT_NE(ReadFile(dir / "dst.pas").find("{ set counter     }\r\n{ ************ }"), std::string::npos)
      << ReadFile(dir / "dst.pas");
  EXPECT_NE(ReadFile(dir / "w.dic").find("DZaehler setzten\r\nEset counter\r\n"), std::string::npos)
      << ReadFile(dir / "w.dic");
}

TEST(SuggestionsPty, NoSuggestionsGivesTheDosScreen) {
  ScratchDir dir;
  WriteFile(dir / "src.pas", kSource);
  WriteFile(dir / "w.dic", kDictionary);
  PtySession s;
  ASSERT_TRUE(pty_start(s, {.program = BIN_DIR "/translate",
                            .args = {"--no-suggestions", "src", "dst", "w"},
                            .cwd = dir.path.string()}));
  ASSERT_TRUE(TypeAt(s, kWhat, "\r"));
  ASSERT_TRUE(WaitForPrompt(s, kThat));
  EXPECT_EQ(LineBelow(s, kHeading), 0) << pty_screen_text(s);
  EXPECT_EQ(pty_row(s, LineBelow(s, kWhat) + 1), "");
  EXPECT_EQ(pty_row(s, LineBelow(s, kWhat) + 2), "Translate that to (<CR> = itself)");
  pty_send(s, kUp);  // no earlier answer, no suggestion: nothing happens
  pty_send(s, "x");
  ASSERT_TRUE(AnswerReads(s, "x"));
  pty_signal(s, SIGTERM);
  ASSERT_TRUE(pty_wait_exit(s));
}

// A batch run's transcript shows the suggestions too.
TEST(SuggestionsBatch, TheTranscriptShowsThem) {
  ScratchDir dir;
  WriteFile(dir / "src.pas", kSource);
  WriteFile(dir / "w.dic", kDictionary);
  const RunResult r = RunTranslate(dir, "src dst w", "\nset\ny\nn\n");
  ASSERT_EQ(r.code, 0) << r.err;
  const size_t heading = r.out.find(std::string(kHeading) + "\n96 %  Zaehler setzen → set counter\n");
  EXPECT_NE(heading, std::string::npos) << r.out;
  EXPECT_LT(heading, r.out.find("Translate that to"));
  EXPECT_EQ(r.out.find("************\nTranslate what"), std::string::npos);
}

}  // namespace
