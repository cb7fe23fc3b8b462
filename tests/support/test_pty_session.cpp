// The harness itself, on the shell: screen text, bold, exit codes, signals
// and the terminal's mode.
#include <gtest/gtest.h>
#include <signal.h>

#include "tests/support/pty_session.h"

using namespace testsupport;

namespace {

// Default options otherwise: 25 by 80 and the UTF-8 xterm environment.
PtyOptions Shell(const std::string& script) { return {.program = "/bin/sh", .args = {"-c", script}}; }

TEST(PtySession, ReadsTextBoldAndExitCode) {
  PtySession s;
  ASSERT_TRUE(pty_start(s, Shell("printf 'plain \\033[1mbold\\033[0m \\303\\244\\r\\nline 2'; exit 3")));
  ASSERT_TRUE(pty_wait_for_text(s, "line 2")) << pty_screen_text(s);
  ASSERT_TRUE(pty_wait_exit(s));
  EXPECT_EQ(pty_exit_code(s), 3);
  EXPECT_EQ(pty_row(s, 1), "plain bold ä");
  EXPECT_FALSE(pty_cell_bold(s, 1, 1));
  EXPECT_TRUE(pty_cell_bold(s, 7, 1));
  EXPECT_EQ(pty_cell_text(s, 12, 1), "ä");
  EXPECT_EQ(pty_cell_text(s, 20, 1), "");
  EXPECT_EQ(pty_cursor_line(s), 2);
  EXPECT_EQ(pty_cursor_col(s), 7);
  EXPECT_TRUE(pty_termios_unchanged(s)) << pty_termios_diff(s);
}

TEST(PtySession, SeesEnvironmentSizeAndInput) {
  PtySession s;
  ASSERT_TRUE(pty_start(s, {.program = "/bin/sh",
                            .args = {"-c", "read x; echo \"got $x $TERM $LANG $EXTRA\"; stty size"},
                            .env = {"EXTRA=yes"},
                            .rows = 24,
                            .cols = 100}));
  pty_send(s, "hello\r");
  // stty size prints rows then columns, so this shows that the options' 24 by 100 reached the
  // program.
  ASSERT_TRUE(pty_wait_for_text(s, "24 100")) << pty_screen_text(s);
  EXPECT_TRUE(pty_wait_for_text(s, "got hello xterm-256color C.UTF-8 yes")) << pty_screen_text(s);
}

TEST(PtySession, NoticesAChangedTerminalMode) {
  PtySession s;
  // The changed mode outlives the shell because the harness keeps the slave open.
  ASSERT_TRUE(pty_start(s, Shell("stty -echo raw; echo done")));
  ASSERT_TRUE(pty_wait_exit(s));
  EXPECT_FALSE(pty_termios_unchanged(s));
}

TEST(PtySession, ReportsTheSignal) {
  PtySession s;
  // exec makes sleep the session's process itself, so SIGTERM ends it directly.
  ASSERT_TRUE(pty_start(s, Shell("echo ready; exec sleep 100")));
  ASSERT_TRUE(pty_wait_for_text(s, "ready"));
  pty_signal(s, SIGTERM);
  ASSERT_TRUE(pty_wait_exit(s));
  EXPECT_EQ(pty_exit_signal(s), SIGTERM);
  EXPECT_EQ(pty_exit_code(s), -1);
}

TEST(PtySession, WaitEndsWhenTheProgramEnds) {
  PtySession s;
  ASSERT_TRUE(pty_start(s, Shell("echo something")));
  // Returns false once the shell has exited, long before the default time-out.
  EXPECT_FALSE(pty_wait_for_text(s, "never shown"));
  EXPECT_TRUE(pty_has_exited(s));
}

}  // namespace
