// Stopping translate at a question keeps the work: every way to stop
// (Escape and yes, Ctrl-D, a hang-up of the terminal, the end of batch input)
// at every question of the dialogue. The destination is then what a complete
// run gives up to the stop, the comment at hand as dummy mode writes it, and
// the rest of the source byte for byte; the save question comes when a
// terminal can answer it; the run ends with exit code 4.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue_pty.h"
#include "run_translate.h"
#include "tests/support/pty_session.h"

using namespace testsupport;
using namespace dialogue_pty;

namespace {

// The first comment is answered in full; the stop comes in the second, a
// comment of two pieces whose first piece is unknown and whose second is
// known; the rest holds another unknown comment, which stays as it is.
const std::string kFirst = "program P;\r\n{ Guten Tag }\r\n";
const std::string kAtHand = "x := 1; { Zaehler\r\n  Haus }";
const std::string kRest = "\r\n{ Wort (* und *) }\r\n// Zeile\r\nbegin\r\nend.\r\n";
const std::string kDictionary = "DHaus\r\nEhouse\r\n";

// The answers to the first comment's questions and what each way to stop
// needs at a question.
struct Question {
  const char* name;
  const char* prompt;
  std::vector<std::pair<const char*, const char*>> before;  // in the second comment
};
const Question kQuestions[] = {
    {"what to translate", kWhat, {}},
    {"the translation", kThat, {{kWhat, "Zaehler\r"}}},
    {"the confirmation", kOkay, {{kWhat, "Zaehler\r"}, {kThat, "counter\r"}}},
};

enum class Way { EscapeYes, CtrlD, HangUp };
struct WayCase {
  const char* name;
  Way way;
  bool saveAsked;  // a terminal can still answer the save question
};
const WayCase kWays[] = {
    {"Escape and y", Way::EscapeYes, true},
    {"Ctrl-D", Way::CtrlD, true},
    {"a hang-up", Way::HangUp, false},
};

struct KeepWork : ::testing::Test {
  ScratchDir dir;
  std::string expected;  // the destination a stop in the second comment leaves

  void SetUp() override {
    // References: the first part through a complete run with the same
    // answers, the comment at hand through dummy mode.
    WriteFile(dir / "first.pas", kFirst);
    WriteFile(dir / "hand.pas", kAtHand);
    WriteFile(dir / "ref.dic", kDictionary);
    const RunResult complete = RunTranslate(dir, "first firstout ref", "~\ngood day\ny\nn\n");
    EXPECT_EQ(complete.code, 0) << complete.err;
    const RunResult dummy = RunTranslate(dir, "hand handout ref 0", "n\n");
    EXPECT_EQ(dummy.code, 0) << dummy.err;
    expected = ReadFile(dir / "firstout.pas") + ReadFile(dir / "handout.pas") + kRest;
    WriteFile(dir / "p.pas", kFirst + kAtHand + kRest);
    WriteFile(dir / "w.dic", kDictionary);
  }

  // Answers the first comment on the terminal.
  void AnswerFirst(PtySession& s) {
    ASSERT_TRUE(TypeAt(s, kWhat, "~\r"));
    ASSERT_TRUE(TypeAt(s, kThat, "good day\r"));
    ASSERT_TRUE(TypeAt(s, kOkay, "y"));
    // The second comment's first screen.
    ASSERT_TRUE(pty_wait_for_text(s, " Zaehler")) << pty_screen_text(s);
  }
};

TEST_F(KeepWork, EveryWayToStopAtEveryQuestion) {
  for (const Question& q : kQuestions) {
    for (const WayCase& w : kWays) {
      SCOPED_TRACE(std::string(w.name) + " at " + q.name);
      WriteFile(dir / "w.dic", kDictionary);
      std::filesystem::remove(dir / "o.pas");
      PtySession s;
      ASSERT_TRUE(pty_start(s, {.program = BIN_DIR "/translate", .args = {"p", "o", "w"}, .cwd = dir.path.string()}));
      AnswerFirst(s);
      for (const auto& [prompt, answer] : q.before) ASSERT_TRUE(TypeAt(s, prompt, answer));
      ASSERT_TRUE(WaitForPrompt(s, q.prompt));
      if (std::string_view(q.prompt) != kOkay) pty_send(s, "typed");  // a line being typed
      switch (w.way) {
        case Way::EscapeYes:
          pty_send(s, keys::kEscape);
          ASSERT_TRUE(WaitForPrompt(s, kStopQuestion));
          EXPECT_TRUE(pty_wait_for_text(s, kStopQuestionGerman, 0)) << pty_screen_text(s);
          pty_send(s, "y");
          break;
        case Way::CtrlD:
          pty_send(s, "\x04");
          break;
        case Way::HangUp:
          pty_hang_up(s);
          break;
      }
      if (w.saveAsked) {
        // Escape and y saves, Ctrl-D and n does not.
        ASSERT_TRUE(TypeAt(s, kSave, w.way == Way::EscapeYes ? "y" : "n"));
      }
      ASSERT_TRUE(pty_wait_exit(s)) << pty_screen_text(s);
      EXPECT_EQ(pty_exit_code(s), 4) << pty_screen_text(s);
      EXPECT_EQ(ReadFile(dir / "o.pas"), expected);
      const std::string dictionary = ReadFile(dir / "w.dic");
      if (w.way == Way::EscapeYes) {
        EXPECT_NE(dictionary.find("DGuten Tag\r\nEgood day\r\n"), std::string::npos) << dictionary;
        EXPECT_EQ(dictionary.find("Zaehler"), std::string::npos) << dictionary;
        EXPECT_TRUE(pty_wait_for_text(s, kStopSavedEnglish, 0)) << pty_screen_text(s);
        EXPECT_TRUE(pty_wait_for_text(s, kStopSavedGerman, 0)) << pty_screen_text(s);
      } else {
        EXPECT_EQ(dictionary, kDictionary);
      }
      if (w.way != Way::HangUp) {
        if (w.way == Way::CtrlD) {
          EXPECT_TRUE(pty_wait_for_text(s, kStopEnglish, 0)) << pty_screen_text(s);
        }
        EXPECT_TRUE(pty_termios_unchanged(s)) << pty_termios_diff(s);
        EXPECT_EQ(pty_terminal_oddities(s), "");
      }
    }
  }
}

// The end of batch input at each question: the same destination, the
// dictionary untouched (no one can answer the save question), the stop
// message on standard error.
TEST_F(KeepWork, EndOfBatchInputAtEveryQuestion) {
  const std::string first = "~\ngood day\ny\n";
  for (const std::string& rest : {std::string(), std::string("Zaehler\n"), std::string("Zaehler\ncounter\n")}) {
    SCOPED_TRACE(rest);
    WriteFile(dir / "w.dic", kDictionary);
    const RunResult r = RunTranslate(dir, "p o w", first + rest);
    EXPECT_EQ(r.code, 4);
    EXPECT_EQ(r.err, std::string(kStopEnglish) + "\n" + kStopGerman + "\n");
    EXPECT_EQ(ReadFile(dir / "o.pas"), expected);
    EXPECT_EQ(ReadFile(dir / "w.dic"), kDictionary);
    EXPECT_EQ(r.out.find("Should I store"), std::string::npos) << r.out;
  }
}

// No at the stop question goes back to the question as it was: the text
// typed so far stays and the editing goes on; at the confirmation the
// prompt stands as it was.
TEST_F(KeepWork, NoAtTheStopQuestionGoesBack) {
  PtySession s;
  ASSERT_TRUE(pty_start(s, {.program = BIN_DIR "/translate", .args = {"p", "o", "w"}, .cwd = dir.path.string()}));
  ASSERT_TRUE(TypeAt(s, kWhat, "~\r"));
  ASSERT_TRUE(TypeAt(s, kThat, "good"));
  ASSERT_TRUE(pty_wait_for_text(s, "good")) << pty_screen_text(s);
  const std::string before = pty_screen_text(s);
  pty_send(s, keys::kEscape);
  ASSERT_TRUE(WaitForPrompt(s, kStopQuestion));
  pty_send(s, "n");
  ASSERT_TRUE(pty_wait_until(s, [&] { return pty_screen_text(s) == before; })) << pty_screen_text(s);
  pty_send(s, " day\r");
  ASSERT_TRUE(WaitForPrompt(s, kOkay));
  pty_send(s, keys::kEscape);
  ASSERT_TRUE(WaitForPrompt(s, kStopQuestion));
  pty_send(s, keys::kEscape);  // Escape at the stop question is no as well
  ASSERT_TRUE(pty_wait_until(s, [&] { return !pty_wait_for_text(s, kStopQuestion, 0); })) << pty_screen_text(s);
  EXPECT_TRUE(pty_wait_for_text(s, kOkay, 0));
  pty_send(s, "y");
  // The second comment: answered in full, the run ends normally.
  ASSERT_TRUE(TypeAt(s, kWhat, "\r"));
  ASSERT_TRUE(TypeAt(s, kThat, "\r"));
  ASSERT_TRUE(TypeAt(s, kOkay, "y"));
  ASSERT_TRUE(TypeAt(s, kWhat, "\r"));
  ASSERT_TRUE(TypeAt(s, kThat, "\r"));
  ASSERT_TRUE(TypeAt(s, kOkay, "y"));
  ASSERT_TRUE(TypeAt(s, kWhat, "\r"));
  ASSERT_TRUE(TypeAt(s, kThat, "\r"));
  ASSERT_TRUE(TypeAt(s, kOkay, "y"));
  ASSERT_TRUE(TypeAt(s, kSave, "y"));
  ASSERT_TRUE(pty_wait_exit(s)) << pty_screen_text(s);
  EXPECT_EQ(pty_exit_code(s), 0) << pty_screen_text(s);
  EXPECT_NE(ReadFile(dir / "w.dic").find("DGuten Tag\r\nEgood day\r\n"), std::string::npos) << ReadFile(dir / "w.dic");
}

}  // namespace
