// Runs a program with its standard streams on files, bounded in time, and
// reports how it ended and the most memory it held (peak resident set).
//
//   BoundedRun r = run_bounded({.argv = {BIN_DIR "/koven", "big.lib"}, .cwd = dir,
//                               .stdout_path = dir + "/out"});
//   EXPECT_FALSE(r.timed_out);
//   EXPECT_LT(r.max_rss_kb, 64 * 1024);
#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct BoundedOptions {
  std::vector<std::string> argv{};  // argv[0] is the program's path
  std::string cwd{};                // empty: the test's own
  std::string stdin_path = "/dev/null";
  std::string stdout_path = "/dev/null";
  std::string stderr_path = "/dev/null";
  std::vector<std::string> env{};   // "NAME=value" added to the test's environment
  double timeout = 120.0;           // seconds; then the program is killed
};

struct BoundedRun {
  int exit_code = -1;    // -1 when it did not exit normally
  int signal = 0;        // the signal that ended it, or 0
  bool timed_out = false;
  long max_rss_kb = -1;  // peak resident set of the program in KiB (wait4), -1 unknown
};

BoundedRun run_bounded(const BoundedOptions& options);

// Makes a file of `size` bytes: head, then pattern repeated (cut at the
// end), then tail, written in large blocks.
void write_big_file(const std::string& path, const std::string& head, const std::string& pattern,
                    size_t size, const std::string& tail = {});

// A digest of a file's bytes, read in blocks (to compare big files).
size_t file_digest(const std::string& path);

}  // namespace testsupport
