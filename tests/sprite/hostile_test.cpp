// keldrix and koven and hostile input: file names holding escape sequences,
// bells, C1 controls and malformed UTF-8, on a terminal and into a file;
// files of 100 MB without a line end and libraries of 100 MB. Nothing acts
// on the terminal, nothing hangs, the memory stays small.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/sprite/run_support.h"
#include "tests/support/bounded_run.h"
#include "tests/support/pty_session.h"
#include "tools/sprite_maker.h"

using namespace testsupport;

namespace {

using sprite_test::ScratchDir;

const std::string kKeldrix = sprite_test::bin("keldrix");
const std::string kKoven = sprite_test::bin("koven");

std::string Hero() {
  const auto bytes = *tools::make_library(*tools::parse_shapes({"hero"}));
  return std::string(bytes.begin(), bytes.end());
}

// Whether a line of the screen is text.
bool OnScreen(const PtySession& s, const std::string& text) {
  for (int line = 1; line <= s.rows; ++line) {
    if (pty_row(s, line) == text) return true;
  }
  return false;
}

// Whether a line of the screen begins with text.
bool LineBeginsWith(const PtySession& s, const std::string& text) {
  for (int line = 1; line <= s.rows; ++line) {
    if (pty_row(s, line).rfind(text, 0) == 0) return true;
  }
  return false;
}

struct NameCase {
  const char* what;
  std::string name;  // the file's name, as typed
  std::string shown;  // the name as the terminal shows it (UTF-8)
  std::string base;   // the label's name part as shown
  std::vector<std::string> env;
};

// The UTF-8 cases and one under the C locale, whose stand-ins are plain ASCII.
const NameCase kNames[] = {
    {"escape sequences and a bell", "a\x1b]0;PWNED\x07\x1b[2Jb.LIB", "a←]0;PWNED•←[2Jb.LIB", "a←]0;PWN", {}},
    {"a C1 control and malformed UTF-8", "c\xc2\x9b" "1m\xff.LIB", "c?1m?.LIB", "c?1m?", {}},
    {"letters beyond ASCII", "Grüße.LIB", "Grüße.LIB", "Grüße", {}},
    {"escape sequences under the C locale", "d\x1b[2J\xc3\xa4.LIB", "d<[2J??.LIB", "d<[2J??", {"LANG=C", "LC_ALL=C"}},
};

// keldrix on a terminal: the name in the heading and in every label shows
// every control as a glyph, and the terminal keeps its title and modes.
// Into a file the same listing holds the name as typed.
TEST(Hostile, KeldrixShowsNamesWithoutControls) {
  for (const NameCase& c : kNames) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    const std::string hero = Hero();
    {
      std::ofstream(dir.file(c.name), std::ios::binary) << hero;
    }
    PtySession s;
    ASSERT_TRUE(pty_start(s, {.program = kKeldrix, .args = {c.name}, .cwd = dir.path, .env = c.env, .rows = 80}));
    ASSERT_TRUE(pty_wait_exit(s)) << pty_screen_text(s);
    EXPECT_EQ(pty_exit_code(s), 0);
    EXPECT_TRUE(OnScreen(s, "; ASCII-listing of MOBRIX sprite file " + c.shown)) << pty_screen_text(s);
    EXPECT_TRUE(LineBeginsWith(s, c.base + "0_Plane3 EQU $")) << pty_screen_text(s);
    EXPECT_TRUE(OnScreen(s, "END           ; that's all folks!")) << pty_screen_text(s);
    EXPECT_EQ(s.bells, 0);
    EXPECT_EQ(pty_terminal_oddities(s), "");

    sprite_test::RunOptions into_file;
    into_file.cwd = dir.path;
    const sprite_test::RunResult file = sprite_test::run_program(kKeldrix, {kKeldrix, c.name}, into_file);
    EXPECT_NE(file.out.find("; ASCII-listing of MOBRIX sprite file " + c.name + "\r\n"), std::string::npos);
  }
}

// The usage text names the program as called: through a link whose name
// holds an escape sequence it shows glyphs too.
TEST(Hostile, KeldrixUsageUnderAHostileProgramName) {
  ScratchDir dir;
  const std::string link = dir.file("k\x1b]0;PWNED\x07");
  ASSERT_EQ(::symlink(kKeldrix.c_str(), link.c_str()), 0);
  PtySession s;
  ASSERT_TRUE(pty_start(s, {.program = link, .args = {}, .cwd = dir.path}));
  ASSERT_TRUE(pty_wait_exit(s)) << pty_screen_text(s);
  EXPECT_TRUE(OnScreen(s, " " + dir.path + "/k←]0;PWNED• sprite.ext     or")) << pty_screen_text(s);
  EXPECT_EQ(pty_terminal_oddities(s), "");
}

// koven never shows the library's name: its lines are its own.
TEST(Hostile, KovenOnATerminal) {
  ScratchDir dir;
  const std::string name = "a\x1b]0;PWNED\x07\x1b[2J.LIB";
  {
    std::ofstream(dir.file(name), std::ios::binary) << Hero();
  }
  PtySession s;
  ASSERT_TRUE(pty_start(s, {.program = kKoven, .args = {name}, .cwd = dir.path}));
  ASSERT_TRUE(pty_wait_exit(s)) << pty_screen_text(s);
  EXPECT_EQ(pty_exit_code(s), 0);
  EXPECT_TRUE(OnScreen(s, "...working on sprite KOVEN000.COD")) << pty_screen_text(s);
  EXPECT_TRUE(OnScreen(s, "Done, extracted 1 sprites")) << pty_screen_text(s);
  EXPECT_EQ(pty_terminal_oddities(s), "");
}

constexpr long kMemoryBoundKb = 64 * 1024;  // also under the sanitizers, which stay below 21 MB here

constexpr size_t kBig = 100u << 20;

// The last line of a text.
std::string LastLine(const std::string& text) {
  std::string t = text;
  while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
  return t.substr(t.find_last_of('\n') + 1);
}

// Files of 100 MB, made here and removed after: in bounded time and with
// little memory each run ends with its line. The libraries are the largest
// sprite over and over, the last one cut.
TEST(Hostile, HundredMegabyteFiles) {
  const auto sprite = *tools::make_sprite(tools::largest_shape());
  const std::string max(sprite.begin(), sprite.end());
  struct Case {
    const char* what;
    std::string program;
    std::string pattern;
    std::string last;  // the last line of the output ("" when it goes to /dev/null)
    int code;          // the error's own code
  };
  const Case cases[] = {
      {"keldrix, no line end, no sprite", kKeldrix, "A", "*** Error: No (or corrupted) sprite file", 4},
      {"keldrix, escape sequences", kKeldrix, "\x1b[2J\x1b]0;PWNED\x07", "*** Error: No (or corrupted) sprite file", 4},
      {"keldrix, a library ending inside a sprite", kKeldrix, max, "", 2},
      {"koven, no line end, no sprite", kKoven, "A", "*** Error: No (or corrupted) Sprite file", 4},
      {"koven, a library of 1600 sprites", kKoven, max,
       "*** Error: More than 1000 sprites, KOVEN999.COD was the last file name", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    write_big_file(dir.file("BIG.LIB"), "", c.pattern, kBig);
    const std::string out = c.last.empty() ? "/dev/null" : dir.file("out.txt");
    const BoundedRun r = run_bounded({.argv = {c.program, "BIG.LIB"}, .cwd = dir.path, .stdout_path = out});
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, c.code) << "signal " << r.signal;
    EXPECT_GT(r.max_rss_kb, 0);
    EXPECT_LT(r.max_rss_kb, kMemoryBoundKb);
    if (!c.last.empty()) {
      EXPECT_EQ(LastLine(sprite_test::read_text(out)), c.last);
    }
    if (c.program == kKoven && c.pattern == max) {
      EXPECT_EQ(sprite_test::read_text(dir.file("KOVEN999.COD")), max);
      EXPECT_FALSE(sprite_test::file_exists(dir.file("KOVEN1000.COD")));
    }
    std::printf("%-45s exit %d, peak RSS %ld KB\n", c.what, r.exit_code, r.max_rss_kb);
  }
}

}  // namespace
