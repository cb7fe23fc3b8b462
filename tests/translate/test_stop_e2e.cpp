// translate stopped with Ctrl-Z at a prompt, as a shell's foreground job:
// while stopped the terminal is as it was before the program; once
// continued, the program draws its screen again and reads keys as before.
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "run_translate.h"
#include "dialogue_pty.h"
#include "tests/support/pty_session.h"

using namespace testsupport;
using namespace dialogue_pty;

namespace {

const std::string kSource = "program P;\r\n{ Guten Tag }\r\nbegin\r\nend.\r\n";
const std::string kDictionary = "DHaus\r\nEhouse\r\n";

// The state letter of a process ('T' when stopped), or 0 when it is gone.
char StateOf(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  std::getline(stat, text);
  const size_t paren = text.rfind(')');
  return paren == std::string::npos || paren + 2 >= text.size() ? 0 : text[paren + 2];
}

// The child of job_shell: the program itself.
pid_t ChildOf(pid_t parent) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string text;
    std::getline(stat, text);
    const size_t paren = text.rfind(')');
    if (paren == std::string::npos) continue;
    char state = 0;
    long ppid = 0;
    if (std::sscanf(text.c_str() + paren + 1, " %c %ld", &state, &ppid) == 2 && ppid == parent) {
      return static_cast<pid_t>(std::stol(name));
    }
  }
  return -1;
}

// Waits, as long as the suite waits for a screen, until pid is in state.
bool WaitForState(pid_t pid, char state) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kDefaultTimeout);
  while (StateOf(pid) != state) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

TEST(Stop, CtrlZAtAPromptGivesTheTerminalBackAndResumes) {
  ScratchDir dir;
  WriteFile(dir / "p.pas", kSource);
  WriteFile(dir / "w.dic", kDictionary);
  PtySession s;
  ASSERT_TRUE(pty_start(s, {.program = TEST_BIN_DIR "/job_shell",
                            .args = {BIN_DIR "/translate", "p", "o", "w"},
                            .cwd = dir.path.string()}));
  ASSERT_TRUE(pty_wait_for_text(s, kWhat)) << pty_screen_text(s);
  ASSERT_TRUE(pty_wait_until(s, [&] { return Reading(s); }));
  const pid_t program = ChildOf(s.pid);
  ASSERT_GT(program, 0);

  pty_send(s, "\x1a");  // Ctrl-Z
  ASSERT_TRUE(WaitForState(program, 'T')) << "state " << StateOf(program);
  EXPECT_TRUE(pty_termios_unchanged(s)) << pty_termios_diff(s);

  // The shell writes over the screen meanwhile.
  const std::string shell = "\x1b[H\x1b[2J[1]+  Stopped\r\n$ fg\r\n";
  ASSERT_EQ(::write(s.slave, shell.data(), shell.size()), static_cast<ssize_t>(shell.size()));
  ASSERT_TRUE(pty_wait_for_text(s, "Stopped"));
  EXPECT_FALSE(pty_wait_for_text(s, kWhat, 0));

  ::kill(program, SIGCONT);
  // The whole screen again, and keys read one by one, without echo.
  ASSERT_TRUE(pty_wait_for_text(s, kWhat)) << pty_screen_text(s);
  EXPECT_FALSE(pty_wait_for_text(s, "Stopped", 0)) << pty_screen_text(s);
  EXPECT_TRUE(pty_wait_for_text(s, "Guten Tag", 0)) << pty_screen_text(s);
  ASSERT_TRUE(pty_wait_until(s, [&] { return Reading(s); })) << pty_termios_diff(s);
  pty_send(s, "~\r");
  ASSERT_TRUE(pty_wait_for_text(s, kThat)) << pty_screen_text(s);

  pty_send(s, keys::kCtrlC);
  ASSERT_TRUE(pty_wait_exit(s)) << pty_screen_text(s);
  EXPECT_EQ(pty_exit_signal(s), SIGINT);
  EXPECT_TRUE(pty_termios_unchanged(s)) << pty_termios_diff(s);
  EXPECT_EQ(ReadFile(dir / "p.pas"), kSource);
  EXPECT_EQ(ReadFile(dir / "w.dic"), kDictionary);
}

}  // namespace
