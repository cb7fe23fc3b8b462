// job_shell PROGRAM [ARGS...]: runs the program as the foreground job of the
// terminal, in a process group of its own, the way an interactive shell
// does. Started as a session leader on a pseudo-terminal, it lets Ctrl-Z
// stop the program for real: the stop signals of a session leader's own
// group (an orphaned group) are discarded by the system. A stopped program
// stays stopped until somebody sends it SIGCONT. Ends as the program ended.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tests/support/child_process.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  ::signal(SIGTTOU, SIG_IGN);  // for tcsetpgrp from outside the foreground group
  const pid_t child = ::fork();
  if (child < 0) return 2;
  if (child == 0) {
    ::setpgid(0, 0);
    ::tcsetpgrp(STDIN_FILENO, ::getpid());
    ::signal(SIGTTOU, SIG_DFL);
    ::signal(SIGTSTP, SIG_DFL);
    ::execv(argv[1], argv + 1);
    testsupport::child_fail(std::string("exec of ") + argv[1], 127);
  }
  ::setpgid(child, child);
  ::tcsetpgrp(STDIN_FILENO, child);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
  }
  if (WIFSIGNALED(status)) {
    ::signal(WTERMSIG(status), SIG_DFL);
    ::raise(WTERMSIG(status));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}

