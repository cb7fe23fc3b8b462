// Forked children in tests that say what went wrong, not only an exit code.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

namespace testsupport {

// In a forked child before or instead of exec: writes "child: WHAT: REASON"
// (errno's text) to standard error, whichever file that is by then, and
// ends the child with code.
[[noreturn]] inline void child_fail(const std::string& what, int code = 126) {
  const std::string line = "child: " + what + ": " + std::strerror(errno) + "\n";
  const ssize_t ignored = ::write(2, line.data(), line.size());
  (void)ignored;
  ::_exit(code);
}

// Runs body in a forked child (for limits or faults that must not touch the
// test process). body returns an empty text when all is as expected, else
// what was wrong. Returns that text, or how the child ended when it ended
// otherwise.
inline std::string run_in_child(const std::function<std::string()>& body) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return std::string("pipe: ") + std::strerror(errno);
  const pid_t child = ::fork();
  if (child < 0) return std::string("fork: ") + std::strerror(errno);
  if (child == 0) {
    ::close(pipe_fds[0]);
    const std::string report = body();
    const ssize_t ignored = ::write(pipe_fds[1], report.data(), report.size());
    (void)ignored;
    ::_exit(report.empty() ? 0 : 1);
  }
  ::close(pipe_fds[1]);
  std::string report;
  char buf[512];
  for (ssize_t n; (n = ::read(pipe_fds[0], buf, sizeof buf)) != 0;) {
    if (n > 0) report.append(buf, static_cast<size_t>(n));
    else if (errno != EINTR) break;
  }
  ::close(pipe_fds[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(status)) return report + "child killed by signal " + std::to_string(WTERMSIG(status));
  if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && report.empty())) {
    return "child ended with status " + std::to_string(status);
  }
  return report;
}

}  // namespace testsupport
