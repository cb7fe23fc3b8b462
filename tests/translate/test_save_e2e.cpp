// The end of a run, end to end with the built translate: the save question
// in a pseudo-terminal read back through a terminal emulator and in a batch
// run with pipes, a run that adds nothing, and what reading a large
// dictionary costs the terminal.
#include <gtest/gtest.h>
#include <termios.h>

#include <cstdlib>
#include <string>

#include "dict_fixture.h"
#include "dialogue_pty.h"
#include "tests/support/pty_session.h"

using namespace testsupport;
using namespace dialogue_pty;
using dict_test::ReadFile;
using dict_test::ScratchDir;
using dict_test::WriteFile;

namespace {

// Dummy mode (parameter 0) adds an entry for the unknown comment without
// asking, so the run ends with the save question.
const std::string kSource = "program P;\r\n{ Guten Tag }\r\nbegin\r\nend.\r\n";
const std::string kDictionary = "DHaus\r\nEhouse\r\n";
const std::string kPrompt = "Soll die aktuelle Form abgespeichert werden? [J/N]";

struct SaveE2E : ::testing::Test {
  ScratchDir dir;
  std::string dict = dir / "w.dic";
  void SetUp() override {
    WriteFile(dir / "p.pas", kSource);
    WriteFile(dict, kDictionary);
  }

  // A batch run: standard input and output are files.
  int RunBatch(const std::string& mode, const std::string& answers, std::string& transcript) {
    WriteFile(dir / "answers.txt", answers);
    const std::string cmd = "cd '" + dir.path + "' && LC_ALL=C.UTF-8 TERM=dumb '" BIN_DIR
                            "/translate' p o w " + mode + " < answers.txt > out.txt 2> err.txt";
    const int status = std::system(cmd.c_str());
    transcript = ReadFile(dir / "out.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

// The question on lines 1, 2, 12, 13 and 14; every key echoed in upper case
// with a line break, a function key as its two codes (0 shows as a blank,
// 59 as ";"); y saves, n does not.
TEST_F(SaveE2E, SaveQuestionOnATerminal) {
  for (const bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "y" : "n");
    WriteFile(dict, kDictionary);
    PtySession s;
    ASSERT_TRUE(pty_start(s, {.program = BIN_DIR "/translate", .args = {"p", "o", "w", "0"}, .cwd = dir.path}));
    ASSERT_TRUE(pty_wait_for_text(s, kPrompt)) << pty_screen_text(s);
    EXPECT_EQ(pty_row(s, 1), "Dictionary " + dict + " has been updated by you.");
    EXPECT_EQ(pty_row(s, 2), "Should I store this new version to disk, too? [Y/N]");
    std::string rule;
    for (int i = 0; i < 79; ++i) rule += "\u2500";
    EXPECT_EQ(pty_row(s, 12), rule);
    EXPECT_EQ(pty_row(s, 13), "Das benutzte Woerterbuch " + dict + " wurde von Ihnen veraendert.");
    EXPECT_EQ(pty_row(s, 14), kPrompt);
    ASSERT_TRUE(pty_wait_until(s, [&] { return Reading(s) && pty_cursor_line(s) == 14; }));
    EXPECT_EQ(pty_cursor_col(s), static_cast<int>(kPrompt.size()) + 2);

    pty_send(s, keys::kF1);
    ASSERT_TRUE(pty_wait_until(s, [&] { return pty_row(s, 15) == ";"; })) << pty_screen_text(s);
    pty_send(s, "x");
    ASSERT_TRUE(pty_wait_until(s, [&] { return pty_row(s, 16) == "X"; })) << pty_screen_text(s);
    pty_send(s, yes ? "y" : "n");
    ASSERT_TRUE(pty_wait_exit(s)) << pty_screen_text(s);
    EXPECT_EQ(pty_exit_code(s), 0) << pty_screen_text(s);
    EXPECT_EQ(pty_row(s, 14), kPrompt);  // the blank of code 0 stands after it
    EXPECT_EQ(pty_row(s, 17), yes ? "Y" : "N");
    EXPECT_TRUE(pty_cell_bold(s, 1, 16));  // the answer in high intensity
    EXPECT_FALSE(pty_cell_bold(s, 1, 14));
    EXPECT_TRUE(pty_termios_unchanged(s)) << pty_termios_diff(s);
    const std::string saved = ReadFile(dict);
    if (yes) {
      EXPECT_NE(saved.find("DGuten Tag\r\n"), std::string::npos) << saved;
      EXPECT_NE(saved.find("DHaus\r\nEhouse\r\n"), std::string::npos) << saved;
    } else {
      EXPECT_EQ(saved, kDictionary);
    }
  }
}

TEST_F(SaveE2E, SaveQuestionInABatchRun) {
  std::string transcript;
  ASSERT_EQ(RunBatch("0", "x\ny\n", transcript), 0) << ReadFile(dir / "err.txt");
  EXPECT_NE(transcript.find("Dictionary " + dict + " has been updated by you.\n"
                            "Should I store this new version to disk, too? [Y/N]\n"),
            std::string::npos)
      << transcript;
  EXPECT_NE(transcript.find("Das benutzte Woerterbuch " + dict + " wurde von Ihnen veraendert.\n" + kPrompt +
                            " X\nY\n"),
            std::string::npos)
      << transcript;
  EXPECT_NE(ReadFile(dict).find("DGuten Tag\r\n"), std::string::npos);

  WriteFile(dict, kDictionary);
  ASSERT_EQ(RunBatch("0", "n\n", transcript), 0) << ReadFile(dir / "err.txt");
  EXPECT_NE(transcript.find(kPrompt + " N\n"), std::string::npos) << transcript;
  EXPECT_EQ(ReadFile(dict), kDictionary);
}

// The input ends at the question: the run stops, the dictionary untouched.
TEST_F(SaveE2E, EndOfInputAtTheQuestionSavesNothing) {
  std::string transcript;
  EXPECT_EQ(RunBatch("0", "", transcript), 4);
  EXPECT_NE(transcript.find(kPrompt), std::string::npos) << transcript;
  EXPECT_EQ(ReadFile(dict), kDictionary);
}

// A run whose comments are all known adds nothing: no question (the input is
// empty, so a question would end the run with code 4), and the dictionary
// stays byte for byte as it was, odd line ends and all.
TEST_F(SaveE2E, RunThatAddsNothingAsksNothing) {
  const std::string odd = "DGuten\r\nD Tag\nEGood day   \r\n\r\nEa\nDx\r\nEb\r\nDc\n\x1A" "garbage\r\n";
  WriteFile(dict, odd);
  std::string transcript;
  EXPECT_EQ(RunBatch("1", "", transcript), 0) << ReadFile(dir / "err.txt");
  EXPECT_EQ(transcript.find("Should I store"), std::string::npos) << transcript;
  EXPECT_EQ(ReadFile(dict), odd);
  EXPECT_NE(ReadFile(dir / "o.pas").find("{ Good day "), std::string::npos) << ReadFile(dir / "o.pas");

  PtySession s;
  ASSERT_TRUE(pty_start(s, {.program = BIN_DIR "/translate", .args = {"p", "o", "w"}, .cwd = dir.path}));
  ASSERT_TRUE(pty_wait_exit(s)) << pty_screen_text(s);
  EXPECT_EQ(pty_exit_code(s), 0) << pty_screen_text(s);
  EXPECT_EQ(pty_screen_text(s).find("Should I store"), std::string::npos);
  EXPECT_EQ(ReadFile(dict), odd);
}

// Reading a dictionary of 50 MB (a few pairs, repeated) updates the progress
// display after every line, but the terminal is drawn only now and then:
// far less than 64 KB reach it for the whole run.
TEST_F(SaveE2E, LargeDictionaryCostsTheTerminalLittle) {
  std::string block;
  for (int i = 0; i < 1000; ++i) block += "DWort" + std::to_string(i) + "\r\nEword" + std::to_string(i) + "\r\n";
  std::string big;
  big.reserve(50u << 20);
  while (big.size() < (50u << 20)) big += block;
  WriteFile(dict, big);
  big = {};
  WriteFile(dir / "p.pas", "program P;\r\nbegin\r\nend.\r\n");
  PtySession s;
  ASSERT_TRUE(pty_start(s, {.program = BIN_DIR "/translate", .args = {"p", "o", "w"}, .cwd = dir.path}));
  ASSERT_TRUE(pty_wait_exit(s, 300)) << pty_screen_text(s);
  EXPECT_EQ(pty_exit_code(s), 0) << pty_screen_text(s);
  EXPECT_LT(s.raw.size(), 64u * 1024);
  EXPECT_EQ(ReadFile(dir / "o.pas"), "program P;\r\nbegin\r\nend.\r\n");
}

}  // namespace
