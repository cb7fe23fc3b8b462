// Runs the built translate on files in a scratch directory, with standard
// input and output not terminals: answers are read one per line.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

struct ScratchDir {
  std::filesystem::path path;
  ScratchDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "translate-XXXXXX").string();
    if (mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path = templ;
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path operator/(const std::string& name) const { return path / name; }
};

inline void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct RunResult {
  int code = -1;
  std::string out;
  std::string err;
};

// Runs BIN_DIR/translate with args (already quoted for the shell) in dir,
// standard input from the text answers, under a UTF-8 locale.
inline RunResult RunTranslate(const ScratchDir& dir, const std::string& args, const std::string& answers) {
  WriteFile(dir / "answers.txt", answers);
  const std::string cmd = "cd '" + dir.path.string() + "' && LC_ALL=C.UTF-8 TERM=dumb '" BIN_DIR "/translate' " +
                          args + " < answers.txt > stdout.txt 2> stderr.txt";
  const int status = std::system(cmd.c_str());
  RunResult r;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = ReadFile(dir / "stdout.txt");
  r.err = ReadFile(dir / "stderr.txt");
  return r;
}

// The built-in entries as they are saved: all in one bucket, newest first.
inline std::string BuiltinLines() {
  std::string lines;
  auto pair = [&](const std::string& p) { lines += "D" + p + "\r\nE" + p + "\r\n"; };
  for (int n = 30; n >= 1; --n) pair(std::string(n, ' '));
  for (const char* p : {")", "(", "]", "["}) pair(p);
  for (char d = '9'; d >= '0'; --d) pair(std::string(1, d));
  for (const char* p : {"'", "\"", "?", "!", ".", ";", ","}) pair(p);
  pair("\b");
  return lines;
}
