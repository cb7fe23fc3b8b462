/*
 * Implements the sprite tests' helpers: scratch directories made with mkdtemp and removed
 * recursively, whole-file reads and writes, a CRLF conversion and a way to run a program.
 * run_program forks a child with standard input from /dev/null and standard output and error sent
 * to files, waits for it, then reads those files back. run_in puts the program's own name first in
 * the argument list, sets the working directory and hands over to run_program.
 */
#include "tests/support/child_process.h"
#include "tests/sprite/run_support.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sprite_test {

ScratchDir::ScratchDir() {
  std::string templ = (std::filesystem::temp_directory_path() / "spritetest.XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, hence templ.data(); a failure throws instead of leaving
  // path empty.
  if (!::mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
  path = templ;
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path, ec);
}

// BIN_DIR is a macro expected from the build.
std::string bin(const std::string& name) { return std::string(BIN_DIR) + "/" + name; }

Bytes read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing file leaves the stream failed, so the result is empty.
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_bytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool file_exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// Example: "a\nb" becomes "a\r\nb"; a "\r\n" already present becomes "\r\r\n".
std::string crlf(const std::string& text) {
  std::string r;
  for (char c : text) {
    if (c == '\n') r += '\r';
    r += c;
  }
  return r;
}

RunResult run_program(const std::string& program, const std::vector<std::string>& args,
                      const RunOptions& options) {
  // The capture directory lives until the function returns, so the captured files are read before
  // it is removed.
  ScratchDir capture;
  const std::string out_path = options.stdout_path.empty() ? capture.file("out") : options.stdout_path;
  const std::string err_path = capture.file("err");
  std::vector<char*> argv;
  // execvp takes non-const pointers; the strings in args outlive the exec call.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    int in = ::open("/dev/null", O_RDONLY);
    int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) testsupport::child_fail("open of the capture files");
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    if (!options.cwd.empty() && ::chdir(options.cwd.c_str()) != 0) testsupport::child_fail("chdir to " + options.cwd);
    // With a file-size limit SIGXFSZ is ignored, so a write past the limit fails with an error
    // instead of killing the child.
    if (options.file_limit) {
      ::signal(SIGXFSZ, SIG_IGN);
      struct rlimit lim {};
      lim.rlim_cur = lim.rlim_max = *options.file_limit;
      ::setrlimit(RLIMIT_FSIZE, &lim);
    }
    ::execvp(program.c_str(), argv.data());
    // Reached only when execvp failed; the child ends with 127.
    testsupport::child_fail("exec of " + program, 127);
  }
  int status = 0;
  // waitpid is retried until it succeeds, for example after an interruption by a signal.
  while (::waitpid(pid, &status, 0) < 0) {
  }
  RunResult r;
  // When the caller named its own stdout_path, out stays empty and the caller reads that file.
  if (options.stdout_path.empty()) r.out = read_text(out_path);
  r.err = read_text(err_path);
  // A child ended by a signal gives -1.
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

RunResult run_in(const std::string& dir, const std::string& program, const std::vector<std::string>& params,
                 RunOptions options) {
  std::vector<std::string> args = {program};
  args.insert(args.end(), params.begin(), params.end());
  options.cwd = dir;
  return run_program(program, args, options);
}

}  // namespace sprite_test
