// Bounded runs of a built program under peak_rss, which reports its end and peak memory.
#include "tests/support/child_process.h"
#include "tests/support/temp_file.h"
#include "tests/support/bounded_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string_view>

namespace testsupport {

// Builds the peak_rss command line, forks, and has the child redirect its streams and exec it,
// then polls the child until it ends or the deadline passes, and reads the outcome from peak_rss's
// report file.
BoundedRun run_bounded(const BoundedOptions& o) {
  // The program runs under peak_rss, which reports how it ended: a child
  // forked from this (large) test process would count its pages as well.
  const TempFile report_file({}, "/tmp/peak_rss.");
  const std::string& report = report_file.path;
  // peak_rss gets the report path first and then the program's own argv, so execv runs PEAK_RSS,
  // not o.argv[0].
  std::vector<std::string> args{PEAK_RSS, report};
  args.insert(args.end(), o.argv.begin(), o.argv.end());
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // In the child the three capture files replace descriptors 0, 1 and 2 before exec; if any open
    // fails, the child ends through child_fail.
    const int in = ::open(o.stdin_path.c_str(), O_RDONLY);
    const int out = ::open(o.stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(o.stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) testsupport::child_fail("open of the capture files");
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::setsid();  // no controlling terminal: nothing can reach the test's own
    for (const std::string& kv : o.env) ::putenv(const_cast<char*>(kv.c_str()));
    if (!o.cwd.empty() && ::chdir(o.cwd.c_str()) != 0) testsupport::child_fail("chdir to " + o.cwd);
    ::execv(argv[0], argv.data());
    // Reached only when execv fails, since a successful execv does not return.
    testsupport::child_fail(std::string("exec of ") + argv[0], 127);
  }
  BoundedRun r;
  // The timeout in seconds becomes a steady_clock deadline, e.g. 120.0 means 120 s from now.
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                          std::chrono::duration<double>(o.timeout));
  int status = 0;
  struct rusage usage {};
  for (;;) {
    // WNOHANG makes wait4 return at once, so the loop can check the deadline and sleep 5 ms
    // between polls.
    const pid_t done = ::wait4(pid, &status, WNOHANG, &usage);
    if (done == pid) break;
    if (done < 0) throw std::runtime_error("wait4 failed");
    if (std::chrono::steady_clock::now() >= end) {
      r.timed_out = true;
      ::kill(pid, SIGKILL);
      ::wait4(pid, &status, 0, &usage);
      break;
    }
    const timespec pause{0, 5'000'000};
    ::nanosleep(&pause, nullptr);
  }
  if (!r.timed_out) {
    FILE* f = std::fopen(report.c_str(), "r");
    // The report holds exit code, signal and peak KiB; a missing file or fewer than three numbers
    // marks all three unknown.
    if (f == nullptr || std::fscanf(f, "%d %d %ld", &r.exit_code, &r.signal, &r.max_rss_kb) != 3) {
      r.exit_code = -1;
      r.signal = 0;
      r.max_rss_kb = -1;
    }
    if (f != nullptr) std::fclose(f);
  }
  return r;
}

void write_big_file(const std::string& path, const std::string& head, const std::string& pattern,
                    size_t size, const std::string& tail) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + path);
  std::string block;
  const size_t body = size - head.size() - tail.size();
  constexpr size_t kBlock = 4 << 20;
  while (block.size() < kBlock && !pattern.empty()) block += pattern;
  auto put = [&](const char* p, size_t n) {
    while (n > 0) {
      const ssize_t w = ::write(fd, p, n);
      if (w <= 0) throw std::runtime_error("cannot write " + path);
      p += w;
      n -= static_cast<size_t>(w);
    }
  };
  put(head.data(), head.size());
  // Whole blocks keep the pattern in step: block.size() is a multiple of it.
  size_t left = body;
  while (left > 0) {
    // Only the last write can cut the pattern: with head of 2 bytes, size 10 and pattern "abc",
    // the body is "abcabcab".
    const size_t n = std::min(left, block.size());
    put(block.data(), n);
    left -= n;
  }
  put(tail.data(), tail.size());
  ::close(fd);
}

size_t file_digest(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // A file that cannot be opened gives 0, as an empty file does.
  if (fd < 0) return 0;
  std::string block(1 << 20, '\0');
  size_t h = 0;
  for (;;) {
    const ssize_t n = ::read(fd, block.data(), block.size());
    if (n <= 0) break;
    h = h * 1000003 ^ std::hash<std::string_view>{}(std::string_view(block.data(), static_cast<size_t>(n)));
  }
  ::close(fd);
  return h;
}

}  // namespace testsupport
