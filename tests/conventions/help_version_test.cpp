// --help, -h and --version of every program, run as built: the answer on
// standard output in the locale's character set, exit code 0, nothing
// touched; the DOS usage screens stay for the DOS ways of asking.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dumper/keldrix.h"
#include "platform/exit.h"
#include "splitter/koven.h"
#include "tests/sprite/run_support.h"
#include "tests/support/pty_session.h"
#include "tools/spritegen_run.h"
#include "viewer/spriteview.h"

namespace {

using sprite_test::RunOptions;
using sprite_test::RunResult;
using sprite_test::ScratchDir;

// Every installed program, from the build's list ("translate,keldrix,...").
std::vector<std::string> Programs() {
  std::vector<std::string> programs;
  std::string list = INSTALLED_PROGRAMS;
  // Splits the build's comma-separated list in place. For "translate,keldrix", the first find
  // gives 9, so "translate" is taken and from becomes 10. The next find gives npos, which std::min
  // cuts to 17, so "keldrix" is taken, from becomes 18 and the loop ends. An empty list still
  // yields one empty name, because from 0 satisfies from <= 0.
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
  // env is run as argv[0] and then execs the program. LC_ALL takes precedence over LANG and every
  // other LC_ variable, so the given locale holds whatever the test's own environment sets.
  std::vector<std::string> args = {"env", "LC_ALL=" + locale, "TERM=dumb", sprite_test::bin(program)};
  args.insert(args.end(), params.begin(), params.end());
  return sprite_test::run_program("env", args, options);
}

bool AllAscii(const std::string& text) {
  // The cast to unsigned char is needed because char may be signed, which would make bytes of 128
  // and above negative. An empty text counts as all ASCII.
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 128) return false;
  return true;
}

std::set<std::string> Listing(const std::string& dir) {
  std::set<std::string> names;
  // Collects names only and does not recurse, so comparing two listings catches files made or
  // removed but not a file whose contents changed.
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

TEST(HelpAndVersion, EveryProgramAnswersOnStandardOutputWithExitCodeZero) {
  for (const std::string& program : Programs()) {
    // The long and the short form must each give the full help.
    for (const char* option : {"--help", "-h"}) {
      SCOPED_TRACE(std::string(program) + " " + option);
      const RunResult r = RunUnder(program, {option}, "C.UTF-8");
      EXPECT_EQ(r.exit_code, 0);
      EXPECT_EQ(r.err, "");
      // rfind with position 0 can only match at 0, so this checks that the output starts with
      // "Usage: <program> ". The trailing blank keeps a longer program name from passing.
      EXPECT_EQ(r.out.rfind(std::string("Usage: ") + program + " ", 0), 0u) << r.out;
      // It names its options and its exit codes.
      EXPECT_NE(r.out.find("-h, --help"), std::string::npos);
      EXPECT_NE(r.out.find("--version"), std::string::npos);
      EXPECT_NE(r.out.find("Exit status"), std::string::npos);
      // Plain text: no control but the line feed, no line longer than 80.
      size_t column = 0;
      // Tabs, carriage returns and every other byte below 32 fail the control check. UTF-8 bytes
      // are all 128 or more, so they pass it.
      for (char c : r.out) {
        if (c == '\n') {
          column = 0;
          continue;
        }
        EXPECT_GE(static_cast<unsigned char>(c), 32) << "a control in the help";
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so only lead bytes advance the
        // column. "ö" (C3 B6) counts once. The 81st character on a line fails the check below.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++column;  // characters, not bytes
        EXPECT_LE(column, 80u);
      }
    }
    // Declared at loop scope after the inner loop, so this trace covers only the --version check
    // of this program.
    SCOPED_TRACE(std::string(program) + " --version");
    const RunResult r = RunUnder(program, {"--version"}, "C.UTF-8");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
    // PROJECT_VERSION is concatenated as a string literal, and the whole output, with its final
    // line feed, must match exactly.
    EXPECT_EQ(r.out, std::string(program) + " (MOBRIX tools, Linux edition) " PROJECT_VERSION
                                         "\nLicense MIT: <https://opensource.org/license/mit>\n");
  }
}

TEST(HelpAndVersion, TheHelpIsInTheLocalesCharacterSet) {
  // Under a UTF-8 locale, the help keeps its umlaut and its box-drawing line.
  const RunResult utf8 = RunUnder("translate", {"--help"}, "C.UTF-8");
  EXPECT_NE(utf8.out.find("Wörterbuch"), std::string::npos);
  EXPECT_NE(utf8.out.find("───"), std::string::npos);
  for (const std::string& program : Programs()) {
    // Under the C locale, every program's help must be pure ASCII.
    const RunResult plain = RunUnder(program, {"--help"}, "C");
    EXPECT_EQ(plain.exit_code, 0) << program;
    EXPECT_TRUE(AllAscii(plain.out)) << program << ": " << plain.out;
  }
  // In plain ASCII the umlaut is written as a bare "o", not dropped or replaced by a marker.
  EXPECT_NE(RunUnder("translate", {"--help"}, "C").out.find("Worterbuch"), std::string::npos);
}

TEST(HelpAndVersion, AnywhereOnTheCommandLineTheRequestWinsAndTouchesNoFile) {
  ScratchDir dir;
  // Real inputs are provided so that a program that ignored the request and went on to translate,
  // list or split would find something to open or write.
  sprite_test::write_bytes(dir.file("a.pas"), {'{', ' ', 'x', ' ', '}', '\n'});
  sprite_test::write_bytes(dir.file("w.dic"), {});
  sprite_test::write_bytes(dir.file("L.LIB"), sprite_test::Bytes(60, 0));
  // Snapshot of file names, which each case compares against after its run.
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
      {"spriteview", {"--png", "pictures", "L.LIB", "-h"}, "Usage: spriteview "},
      {"spriteview", {"--scale", "99", "--version"}, "spriteview (MOBRIX"},
      {"spriteview", {"L.LIB", "--png=pictures", "--help"}, "Usage: spriteview "},
  };
  RunOptions in_dir;
  in_dir.cwd = dir.path;
  for (const Case& c : cases) {
    // The trace names the program and its last parameter. For the "--version ... 0" case this is
    // "0".
    SCOPED_TRACE(c.program + std::string(" ") + c.params.back());
    const RunResult r = RunUnder(c.program, c.params, "C.UTF-8", in_dir);
    EXPECT_EQ(r.exit_code, 0);
    // Only the first line is checked, because the full texts are already tested elsewhere in this
    // file.
    EXPECT_EQ(r.out.rfind(c.first_line, 0), 0u) << r.out;
    EXPECT_EQ(Listing(dir.path), before);
    // A name listing cannot see a write into an existing file, so the empty w.dic is checked to
    // still hold zero bytes.
    EXPECT_EQ(sprite_test::read_bytes(dir.file("w.dic")).size(), 0u);
  }
}

TEST(HelpAndVersion, AnAnswerThatCannotBeWrittenIsAFailure) {
  RunOptions full;
  // Every write to /dev/full fails with ENOSPC, so the help can never reach standard output.
  full.stdout_path = "/dev/full";
  for (const char* program : {"translate", "keldrix", "koven", "spriteview"}) {
    const RunResult r = RunUnder(program, {"--help"}, "C.UTF-8", full);
    EXPECT_EQ(r.exit_code, 101) << program;
    EXPECT_NE(r.err.find("Runtime error 101 at write of standard output"), std::string::npos) << program;
  }
  // For spritegen, only a nonzero exit code is required, with no particular code or message.
  EXPECT_NE(RunUnder("spritegen", {"--version"}, "C.UTF-8", full).exit_code, 0);
}

// Text with every run of blanks, tabs and line ends as one blank, in lower
// case: what a reader sees, however the lines break.
std::string Flat(const std::string& text) {
  // Leading blanks are dropped because flat is still empty. After that, each run of whitespace
  // becomes one blank, and a trailing run leaves one trailing blank. "  Exit\n\tSTATUS  " gives
  // "exit status ".
  std::string flat;
  for (char c : text) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      if (!flat.empty() && flat.back() != ' ') flat += ' ';
    } else {
      flat += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  return flat;
}

// The entries of the help's "Exit status:" list: "  N    text" with its
// continuation lines, up to the next empty line.
std::map<int, std::string> HelpExitStatus(const std::string& help) {
  std::map<int, std::string> entries;
  // If the heading is missing, find returns npos, std::min turns it into size(), and the substring
  // is empty, so no entries result.
  std::istringstream in(help.substr(std::min(help.find("\nExit status:\n"), help.size())));
  std::string line;
  // The substring starts with "\n", so the first getline reads an empty line and the second reads
  // the "Exit status:" heading itself. Both are skipped.
  std::getline(in, line);
  std::getline(in, line);
  int code = -1;
  while (std::getline(in, line) && !line.empty()) {
    // An entry line starts with two blanks and a digit. A continuation line indented further has a
    // blank at position 2, so it falls to the else branch. stoi reads only the leading digits: "
    // 101  Runtime error..." gives code 101 and text "runtime error...".
    if (line.size() > 2 && line.compare(0, 2, "  ") == 0 && std::isdigit(static_cast<unsigned char>(line[2]))) {
      code = std::stoi(line.substr(2));
      entries[code] = Flat(line.substr(line.find(' ', 2)));
    } else if (code >= 0) {
      entries[code] += " " + Flat(line);
    }
  }
  return entries;
}

// The entries of the manual page's EXIT STATUS section, as mandoc renders
// it in markdown: a line holding the code alone, then its text.
std::map<int, std::string> ManualExitStatus(const std::string& program) {
  // mandoc renders the page's source straight from the source tree, so the check covers the page
  // as written, not an installed copy.
  const RunResult r = sprite_test::run_program(
      "mandoc", {"mandoc", "-Tmarkdown", std::string(SOURCE_DIR) + "/man/" + program + ".1"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  std::map<int, std::string> entries;
  std::istringstream in(r.out);
  std::string line;
  // Reads up to and including the heading. Without the heading, the stream is used up and the next
  // loop adds nothing.
  while (std::getline(in, line) && line != "# EXIT STATUS") {
  }
  int code = -1;
  // The section ends at the next level-one heading or at the end of the output.
  while (std::getline(in, line) && line.rfind("# ", 0) != 0) {
    // The empty check is needed because find_first_not_of on "" also returns npos and would make
    // an empty line look like a code.
    if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) {
      code = std::stoi(line);
      entries[code] = "";
    } else if (code >= 0) {
      entries[code] += " " + Flat(line);
    }
  }
  return entries;
}

// The help and the manual page name each exit code of the program with
// what it means: the codes the program's code ends with, each error code
// with its error line.
TEST(HelpAndVersion, TheHelpAndTheManualPageNameTheProgramsExitCodes) {
  // Both sides go through Flat, so the comparison ignores case and line breaks. A message
  // "I/O-error with file" is expected as "\"*** error: i/o-error with file\"", quotes included.
  auto error_line = [](std::string_view message) { return "\"*** error: " + Flat(std::string(message)) + "\""; };
  const std::string runtime_101 = "runtime error 101 at", runtime_203 = "runtime error 203 at";
  struct Entry {
    int code;
    std::string says;
  };
  struct Case {
    const char* program;
    std::vector<Entry> entries;
  };
  using namespace dumper;
  // Codes are taken from the programs' own constants, so renumbering an error changes what the
  // documents must list.
  const Case cases[] = {
      {"keldrix",
       {{0, "listed"},
        {ERR_FILEIO, error_line(get_error_message(ERR_FILEIO))},
        {ERR_NOSPRITE, error_line(get_error_message(ERR_NOSPRITE))},
        {ERR_FILENOTFOUND, error_line(get_error_message(ERR_FILENOTFOUND))},
        {platform::kDiskWriteError, runtime_101},
        {platform::kHeapOverflow, runtime_203}}},
      {"koven",
       {{0, "every sprite was written"},
        {1, "usage text"},
        {splitter::ERR_FILEIO, error_line(splitter::get_error_message(splitter::ERR_FILEIO))},
        {splitter::ERR_NOSPRITE, error_line(splitter::get_error_message(splitter::ERR_NOSPRITE))},
        {splitter::ERR_DISKFULL, error_line(splitter::get_error_message(splitter::ERR_DISKFULL))},
        {splitter::ERR_TOOMANYSPRITES, error_line(splitter::get_error_message(splitter::ERR_TOOMANYSPRITES))},
        {platform::kDiskWriteError, runtime_101},
        {platform::kHeapOverflow, runtime_203}}},
      {"spriteview",
       {{viewer::EXIT_COMPLETE, "shown or written"},
        {viewer::EXIT_COMMAND_LINE, "bad option"},
        {viewer::EXIT_FILEIO, "\"i/o-error with file\""},
        {viewer::EXIT_NOSPRITE, "\"no (or corrupted) sprite file\""},
        {viewer::EXIT_DAMAGED, "damaged header"},
        {viewer::EXIT_PNG, "png file"},
        {viewer::EXIT_NOTFOUND, "\"file doesn't exist!\""},
        {platform::kDiskWriteError, runtime_101},
        {platform::kHeapOverflow, runtime_203}}},
      {"spritegen",
       {{tools::EXIT_WRITTEN, "the file was written"},
        {tools::EXIT_CANNOT_WRITE, "could not be written"},
        {tools::EXIT_COMMAND_LINE, "wrong command line, shape or palette file"},
        {tools::EXIT_PICTURE, "picture that cannot be read or made into a sprite"}}},
  };
  for (const Case& c : cases) {
    const RunResult help = RunUnder(c.program, {"--help"}, "C.UTF-8");
    // Index 0 is the help and index 1 is the manual page. Both are parsed into the same
    // code-to-text shape.
    const std::map<int, std::string> documents[] = {HelpExitStatus(help.out), ManualExitStatus(c.program)};
    for (int which = 0; which < 2; ++which) {
      SCOPED_TRACE(std::string(c.program) + (which == 0 ? " --help" : ": the manual page"));
      const std::map<int, std::string>& listed = documents[which];
      std::set<int> want, got;
      for (const Entry& e : c.entries) want.insert(e.code);
      for (const auto& [code, text] : listed) got.insert(code);
      // The code sets must be equal, so both a missing code and an extra one fail.
      EXPECT_EQ(got, want);
      for (const Entry& e : c.entries) {
        const auto it = listed.find(e.code);
        // A missing code has already failed above. Skipping it here avoids dereferencing end().
        if (it == listed.end()) continue;
        EXPECT_NE(it->second.find(e.says), std::string::npos) << e.code << ": " << it->second;
      }
      // The entry for code 0 must also mention the version request. Without a 0 entry, npos is
      // compared with npos, so this check fails too.
      EXPECT_NE(listed.count(0) ? listed.at(0).find("version") : std::string::npos, std::string::npos);
    }
  }
}

TEST(HelpAndVersion, TheDosWaysOfAskingStillGiveTheUsageScreens) {
  struct Case {
    const char* program;
    std::vector<std::string> params;
    int code;
    const char* shows;
  };
  // The old ways of asking are no parameters, a wrong count, and "/?" or "-?". Each keeps its
  // program's own exit code: 1 for translate and koven, 0 for keldrix.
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
    // None of these old screens may be replaced by the new "Usage: " help.
    EXPECT_EQ(r.out.find("Usage: "), std::string::npos);
  }
}

// On a terminal, the help is text at the cursor: what stood on the screen
// before stays, and the terminal is left as it was.
TEST(HelpAndVersion, TranslatesHelpOnATerminalNeverClearsTheScreen) {
  ScratchDir dir;
  testsupport::PtySession s;
  // The shell prints a line and then execs translate in its own place, so the exit code is
  // translate's. The 100 rows let the whole help fit without scrolling the first row off the
  // screen.
  ASSERT_TRUE(testsupport::pty_start(
      s, {.program = "/bin/sh",
          .args = {"-c", "echo 'what stood there before'; exec '" + sprite_test::bin("translate") + "' --help"},
          .cwd = dir.path,
          .rows = 100}));
  ASSERT_TRUE(testsupport::pty_wait_exit(s));
  EXPECT_EQ(testsupport::pty_exit_code(s), 0);
  EXPECT_EQ(testsupport::pty_row(s, 1), "what stood there before") << testsupport::pty_screen_text(s);
  // Unlike the DOS usage screen, this line spells the extensions in lower case.
  EXPECT_EQ(testsupport::pty_row(s, 2), "Usage: translate source[.pas] destination[.pas] dictionary[.dic] [0|1|2]");
  EXPECT_TRUE(testsupport::pty_termios_unchanged(s)) << testsupport::pty_termios_diff(s);
  EXPECT_EQ(testsupport::pty_terminal_oddities(s), "");
  // The working directory is the scratch directory, so any file created there would show up.
  EXPECT_TRUE(Listing(dir.path).empty());
}

}  // namespace
