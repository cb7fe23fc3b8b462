// Runs a program with failures injected into its system calls by fiu-run
// (Debian's fiu-utils): a read, write or close that fails on purpose.
//
//   const auto argv = testsupport::under_faults({"enable name=posix/io/rw/read,failinfo=5"},
//                                               {BIN_DIR "/koven", "L.LIB"});
//   // run argv as a child: fiu-run starts the program with the failure enabled
//
// failinfo is the errno the failed call leaves (5 EIO, 28 ENOSPC); without it
// the errno is chosen at random. "onetime" fails only the first such call.
// A program built with the address sanitizer needs its runtime loaded before
// the preload libraries of fiu; the argv sees to that when this test is.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

inline constexpr const char* kFiuRun = "/usr/bin/fiu-run";
inline constexpr const char* kFiuCtrl = "/usr/bin/fiu-ctrl";
inline constexpr const char* kFiuPreload = "/usr/lib/fiu/fiu_run_preload.so /usr/lib/fiu/fiu_posix_preload.so";
inline constexpr const char* kFiuMissing = "fiu-run is missing: scripts/install-deps.sh installs fiu-utils";

inline bool fiu_installed() { return ::access(kFiuRun, X_OK) == 0 && ::access(kFiuCtrl, X_OK) == 0; }

// The address sanitizer's runtime this process runs with, or "" when none.
inline std::string sanitizer_runtime() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    const size_t slash = line.find('/');
    if (slash != std::string::npos && line.find("/libasan.so", slash) != std::string::npos) return line.substr(slash);
  }
  return "";
}

// argv that runs `program` (its argv) under fiu-run with the commands
// enabled. ctrl: the prefix of fiu's control pipes for fiu-ctrl ("" none).
inline std::vector<std::string> under_faults(const std::vector<std::string>& commands,
                                             const std::vector<std::string>& program,
                                             const std::string& ctrl = "") {
  std::vector<std::string> argv = {kFiuRun, "-x", "-f", ctrl};
  for (const std::string& c : commands) {
    argv.push_back("-c");
    argv.push_back(c);
  }
  const std::string asan = sanitizer_runtime();
  if (!asan.empty()) {
    // fiu-run has exported its own LD_PRELOAD; env puts the runtime in front.
    argv.insert(argv.end(), {"/usr/bin/env", "LD_PRELOAD=" + asan + " " + kFiuPreload,
                             "ASAN_OPTIONS=detect_leaks=0"});
  }
  argv.insert(argv.end(), program.begin(), program.end());
  return argv;
}

// Every entry of the directory with its bytes (a link as its target, a
// directory as a mark), to show that a failed run left a file as it was.
inline std::map<std::string, std::string> directory_contents(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::string& bytes = files[e.path().filename().string()];
    if (e.is_symlink()) {
      bytes = "-> " + fs::read_symlink(e.path()).string();
    } else if (e.is_directory()) {
      bytes = "(directory)";
    } else {
      std::ifstream in(e.path(), std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  }
  return files;
}

}  // namespace testsupport
