// Helpers for the sprite tools' tests: scratch directories, files, and
// running a built program with its output captured.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sprite_test {

using Bytes = std::vector<std::uint8_t>;

// A fresh directory under the temporary directory, removed with all it
// holds when the value goes.
struct ScratchDir {
  std::string path;
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  std::string file(const std::string& name) const { return path + "/" + name; }
};

struct RunResult {
  std::string out;
  std::string err;
  int exit_code = -1;  // -1 when the program did not end normally
};

struct RunOptions {
  std::string cwd;                          // empty: the test's own
  std::optional<std::uint64_t> file_limit;  // RLIMIT_FSIZE, SIGXFSZ ignored
  std::string stdout_path;                  // empty: captured
};

// Runs program (a path, or a name looked up on PATH) with the arguments;
// args[0] is argv[0].
RunResult run_program(const std::string& program, const std::vector<std::string>& args,
                      const RunOptions& options = {});

// Runs program with the parameters in the directory dir (args[0] is the
// program itself).
RunResult run_in(const std::string& dir, const std::string& program, const std::vector<std::string>& params,
                 RunOptions options = {});

// The built program of this project.
std::string bin(const std::string& name);

Bytes read_bytes(const std::string& path);
std::string read_text(const std::string& path);
void write_bytes(const std::string& path, const Bytes& bytes);
bool file_exists(const std::string& path);

// Text with every "\n" turned into "\r\n".
std::string crlf(const std::string& text);

}  // namespace sprite_test
