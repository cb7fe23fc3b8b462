// The error line of keldrix and koven on a terminal: standard output and
// standard error are the same screen there, so the line shows once, and the
// exit code still tells the failure.
#include <gtest/gtest.h>

#include <string>

#include "tests/sprite/run_support.h"
#include "tests/support/pty_session.h"

using namespace testsupport;

namespace {

int LinesOnScreen(const PtySession& s, const std::string& text) {
  int n = 0;
  for (int line = 1; line <= s.rows; ++line) n += pty_row(s, line) == text;
  return n;
}

TEST(ErrorLine, OnATerminalItShowsOnce) {
  struct Case {
    std::string program, line;
    int code;
  };
  const Case cases[] = {
      {sprite_test::bin("keldrix"), "*** Error: File doesn't exist!", 99},
      {sprite_test::bin("koven"), "*** Error: I/O-error with file", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    sprite_test::ScratchDir dir;
    PtySession s;
    ASSERT_TRUE(pty_start(s, {.program = c.program, .args = {"NOSUCH.LIB"}, .cwd = dir.path}));
    ASSERT_TRUE(pty_wait_exit(s)) << pty_screen_text(s);
    EXPECT_EQ(pty_exit_code(s), c.code);
    EXPECT_EQ(LinesOnScreen(s, c.line), 1) << pty_screen_text(s);
  }
}

}  // namespace
