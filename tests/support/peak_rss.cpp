// peak_rss REPORT PROGRAM ARGS...: runs the program as its child and writes
// "EXIT SIGNAL MAXRSS_KB" to the file REPORT when it has ended. The program
// starts from this small process, so its peak resident set is its own and
// not that of a large test process it would otherwise be forked from. It
// dies with this process.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tests/support/child_process.h"

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const pid_t pid = ::fork();
  if (pid < 0) return 2;
  if (pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::execv(argv[2], argv + 2);
    testsupport::child_fail(std::string("exec of ") + argv[2], 127);
  }
  int status = 0;
  struct rusage usage {};
  while (::wait4(pid, &status, 0, &usage) < 0) {
  }
  FILE* report = std::fopen(argv[1], "w");
  if (report == nullptr) return 2;
  std::fprintf(report, "%d %d %ld\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1,
               WIFSIGNALED(status) ? WTERMSIG(status) : 0, usage.ru_maxrss);
  return std::fclose(report) == 0 ? 0 : 2;
}

