// --help, -h and --version of every program, run as built: the answer on
// standard output in the locale's character set, exit code 0, nothing
// touched; the DOS usage screens stay for the DOS ways of asking.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/sprite/run_support.h"
#include "tests/support/pty_session.h"

namespace {

using sprite_test::RunOptions;
using sprite_test::RunResult;
using sprite_test::ScratchDir;

// Every installed program, from the build's list ("translate,keldrix,...").
std::vector<std::string> Programs() {
  std::vector<std::string> programs;
  std::string list = INSTALLED_PROGRAMS;
  for (size_t from = 0; from <= list.size();) {
    const size_t end = std::min(list.find(',', from), list.size());
    programs.push_back(list.substr(from, end - from));
    from = end + 1;
  }
  return programs;
}

// The program under the locale given (LC_ALL), through env(1).
RunResult RunUnder(const std::string& program, const std::vector<std::string>& params, const std::string& locale,
              const RunOptions& options = {}) {
  std::vector<std::string> args = {"env", "LC_ALL=" + locale, "TERM=dumb", sprite_test::bin(program)};
  args.insert(args.end(), params.begin(), params.end());
  return sprite_test::run_program("env", args, options);
}

bool AllAscii(const std::string& text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 128) return false;
  return true;
}

std::set<std::string> Listing(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

TEST(HelpAndVersion, EveryProgramAnswersOnStandardOutputWithExitCodeZero) {
  for (const std::string& program : Programs()) {
    for (const char* option : {"--help", "-h"}) {
      SCOPED_TRACE(std::string(program) + " " + option);
      const RunResult r = RunUnder(program, {option}, "C.UTF-8");
      EXPECT_EQ(r.exit_code, 0);
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(r.out.rfind(std::string("Usage: ") + program + " ", 0), 0u) << r.out;
      // It names its options and its exit codes.
      EXPECT_NE(r.out.find("-h, --help"), std::string::npos);
      EXPECT_NE(r.out.find("--version"), std::string::npos);
      EXPECT_NE(r.out.find("Exit status"), std::string::npos);
      // Plain text: no control but the line feed, no line longer than 80.
      size_t column = 0;
      for (char c : r.out) {
        if (c == '\n') {
          column = 0;
          continue;
        }
        EXPECT_GE(static_cast<unsigned char>(c), 32) << "a control in the help";
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++column;  // characters, not bytes
        EXPECT_LE(column, 80u);
      }
    }
    SCOPED_TRACE(std::string(program) + " --version");
    const RunResult r = RunUnder(program, {"--version"}, "C.UTF-8");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, std::string(program) + " (MOBRIX tools, Linux edition) " PROJECT_VERSION "\n");
  }
}

TEST(HelpAndVersion, TheHelpIsInTheLocalesCharacterSet) {
  const RunResult utf8 = RunUnder("translate", {"--help"}, "C.UTF-8");
  EXPECT_NE(utf8.out.find("Wörterbuch"), std::string::npos);
  EXPECT_NE(utf8.out.find("───"), std::string::npos);
  for (const std::string& program : Programs()) {
    const RunResult plain = RunUnder(program, {"--help"}, "C");
    EXPECT_EQ(plain.exit_code, 0) << program;
    EXPECT_TRUE(AllAscii(plain.out)) << program << ": " << plain.out;
  }
  EXPECT_NE(RunUnder("translate", {"--help"}, "C").out.find("Worterbuch"), std::string::npos);
}

TEST(HelpAndVersion, AnywhereOnTheCommandLineTheRequestWinsAndTouchesNoFile) {
  ScratchDir dir;
  sprite_test::write_bytes(dir.file("a.pas"), {'{', ' ', 'x', ' ', '}', '\n'});
  sprite_test::write_bytes(dir.file("w.dic"), {});
  sprite_test::write_bytes(dir.file("L.LIB"), sprite_test::Bytes(60, 0));
  const std::set<std::string> before = Listing(dir.path);
  struct Case {
    const char* program;
    std::vector<std::string> params;
    const char* first_line;
  };
  const Case cases[] = {
      {"translate", {"a", "b", "w", "--help"}, "Usage: translate "},
      {"translate", {"--version", "a", "b", "w", "0"}, "translate (MOBRIX"},
      {"translate", {"a", "-h"}, "Usage: translate "},
      {"keldrix", {"L.LIB", "--version"}, "keldrix (MOBRIX"},
      {"koven", {"L.LIB", "-h"}, "Usage: koven "},
      {"koven", {"--version", "L.LIB"}, "koven (MOBRIX"},
  };
  RunOptions in_dir;
  in_dir.cwd = dir.path;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program + std::string(" ") + c.params.back());
    const RunResult r = RunUnder(c.program, c.params, "C.UTF-8", in_dir);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out.rfind(c.first_line, 0), 0u) << r.out;
    EXPECT_EQ(Listing(dir.path), before);
    EXPECT_EQ(sprite_test::read_bytes(dir.file("w.dic")).size(), 0u);
  }
}

TEST(HelpAndVersion, AnAnswerThatCannotBeWrittenIsAFailure) {
  RunOptions full;
  full.stdout_path = "/dev/full";
  for (const char* program : {"translate", "keldrix", "koven"}) {
    const RunResult r = RunUnder(program, {"--help"}, "C.UTF-8", full);
    EXPECT_EQ(r.exit_code, 101) << program;
    EXPECT_NE(r.err.find("Runtime error 101 at write of standard output"), std::string::npos) << program;
  }
  EXPECT_NE(RunUnder("spritegen", {"--version"}, "C.UTF-8", full).exit_code, 0);
}

TEST(HelpAndVersion, TheDosWaysOfAskingStillGiveTheUsageScreens) {
  struct Case {
    const char* program;
    std::vector<std::string> params;
    int code;
    const char* shows;
  };
  const Case cases[] = {
      {"translate", {}, 1, "TRANSLATE source[.PAS] destination[.PAS] dictionary[.DIC] [0|1|2]"},
      {"translate", {"a", "b", "c", "7"}, 1, "TRANSLATE source[.PAS]"},
      {"keldrix", {}, 0, "Call Vornak in one of these forms:"},
      {"keldrix", {"/?"}, 0, "Call Vornak in one of these forms:"},
      {"keldrix", {"-?"}, 0, "Call Vornak in one of these forms:"},
      {"keldrix", {"a", "b"}, 0, "Call Vornak in one of these forms:"},
      {"koven", {}, 1, "*** Wrong parameters!"},
      {"koven", {"a", "b"}, 1, "*** Wrong parameters!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program + std::string(" with ") + std::to_string(c.params.size()) + " parameters");
    const RunResult r = RunUnder(c.program, c.params, "C.UTF-8");
    EXPECT_EQ(r.exit_code, c.code);
    EXPECT_NE(r.out.find(c.shows), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Usage: "), std::string::npos);
  }
}

// On a terminal, the help is text at the cursor: what stood on the screen
// before stays, and the terminal is left as it was.
TEST(HelpAndVersion, TranslatesHelpOnATerminalNeverClearsTheScreen) {
  ScratchDir dir;
  testsupport::PtySession s;
  ASSERT_TRUE(testsupport::pty_start(
      s, {.program = "/bin/sh",
          .args = {"-c", "echo 'what stood there before'; exec '" + sprite_test::bin("translate") + "' --help"},
          .cwd = dir.path,
          .rows = 100}));
  ASSERT_TRUE(testsupport::pty_wait_exit(s));
  EXPECT_EQ(testsupport::pty_exit_code(s), 0);
  EXPECT_EQ(testsupport::pty_row(s, 1), "what stood there before") << testsupport::pty_screen_text(s);
  EXPECT_EQ(testsupport::pty_row(s, 2), "Usage: translate source[.pas] destination[.pas] dictionary[.dic] [0|1|2]");
  EXPECT_TRUE(testsupport::pty_termios_unchanged(s)) << testsupport::pty_termios_diff(s);
  EXPECT_EQ(testsupport::pty_terminal_oddities(s), "");
  EXPECT_TRUE(Listing(dir.path).empty());
}

}  // namespace
