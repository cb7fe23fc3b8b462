// translate under file faults, end to end: missing files, directories and
// paths below a regular file in place of the three files, a source or
// dictionary that cannot be read, a destination whose write or close fails
// or whose disk fills (at once, or only at the final flush), and a save of
// the dictionary that fails. Every run must end with the error its rules
// give and a non-zero exit code, and leave the source, the dictionary and
// any file not its own exactly as they were.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "run_translate.h"
#include "tests/support/fault_injection.h"
#include "tests/support/pty_session.h"

namespace {

namespace fs = std::filesystem;
using namespace testsupport;

const std::string kTranslate = BIN_DIR "/translate";
const std::string kSource = "program P;\r\n{ Zaehler setzen }\r\nbegin\r\nend.\r\n";
const std::string kDictionary = "DZaehler setzen\r\nEset counter\r\n";
const std::string kTranslated = "program P;\r\n{ set counter    }\r\nbegin\r\nend.\r\n";

// Runs argv in dir with standard input from `input`, the streams captured
// in capture/, a UTF-8 locale and no terminal; limit is RLIMIT_FSIZE (with
// SIGXFSZ ignored, so that a write beyond it fails with EFBIG).
RunResult RunChild(const std::vector<std::string>& argv, const fs::path& dir, const ScratchDir& capture,
              const std::string& input = "", std::optional<rlim_t> limit = std::nullopt) {
  WriteFile(capture / "in", input);
  const std::string in = (capture / "in").string(), out = (capture / "out").string(),
                    err = (capture / "err").string();
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int fd0 = ::open(in.c_str(), O_RDONLY);
    const int fd1 = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int fd2 = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd0 < 0 || fd1 < 0 || fd2 < 0) testsupport::child_fail("open of the capture files");
    if (::chdir(dir.c_str()) != 0) testsupport::child_fail("chdir to " + dir.string());
    ::dup2(fd0, 0);
    ::dup2(fd1, 1);
    ::dup2(fd2, 2);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::setenv("TERM", "dumb", 1);
    if (limit) {
      ::signal(SIGXFSZ, SIG_IGN);
      const struct rlimit l = {*limit, *limit};
      ::setrlimit(RLIMIT_FSIZE, &l);
    }
    ::execv(args[0], args.data());
    testsupport::child_fail(std::string("exec of ") + args[0], 127);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
  }
  RunResult r;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = ReadFile(capture / "out");
  r.err = ReadFile(capture / "err");
  return r;
}

std::vector<std::string> Translate(const std::vector<std::string>& params) {
  std::vector<std::string> argv = {kTranslate};
  argv.insert(argv.end(), params.begin(), params.end());
  return argv;
}

struct FaultCase {
  const char* what;
  std::vector<std::string> params;         // of translate
  std::vector<std::string> faults;         // fiu commands; none: run as it is
  std::optional<rlim_t> limit;             // RLIMIT_FSIZE
  int code;
  std::string message;                     // its start, on stderr (or in the transcript)
  std::string dest_bytes = "(untouched)";  // what dst.pas holds afterwards
};

// The faults of the three files. The destination, where the run gets to
// create it, keeps what was written before the failure (nothing here: the
// whole of it waits in the buffer until the end).
TEST(TranslateFileFaults, EveryFaultIsReportedAndLosesNothing) {
  ASSERT_TRUE(fiu_installed()) << kFiuMissing;
  const std::string big_source(5000, 'x');  // no comment: copied as it is
  const std::vector<FaultCase> cases = {
      {"missing source", {"nix", "dst", "w"}, {}, {}, 1, "*** Error: Couldn't open source file @/nix.pas"},
      {"source is a directory", {"d", "dst", "w"}, {}, {}, 5, "Runtime error 5 at open of @/d.pas"},
      {"source below a regular file", {"plain.txt/x", "dst", "w"}, {}, {}, 1,
       "*** Error: Couldn't open source file @/plain.txt/x.pas"},
      {"missing dictionary", {"src", "dst", "nix"}, {}, {}, 1, "*** Error: Couldn't open dictionary @/nix.dic", ""},
      {"dictionary is a directory", {"src", "dst", "d"}, {}, {}, 5, "Runtime error 5 at open of @/d.dic", ""},
      {"dictionary below a regular file", {"src", "dst", "plain.txt/x"}, {}, {}, 1,
       "*** Error: Couldn't open dictionary @/plain.txt/x.dic", ""},
      // Reading the process's own memory from address 0 fails with EIO.
      {"dictionary cannot be read", {"src", "dst", "mem"}, {}, {}, 100, "Runtime error 100 at read from @/mem.dic", ""},
      {"source cannot be read", {"src", "dst", "w"}, {"enable name=posix/io/rw/read,failinfo=5"}, {}, 100,
       "Runtime error 100 at read from @/src.pas", ""},
      {"destination is a directory", {"src", "d", "w"}, {}, {}, 5, "Runtime error 5 at create of @/d.pas"},
      {"destination below a regular file", {"src", "plain.txt/x", "w"}, {}, {}, 3,
       "Runtime error 3 at create of @/plain.txt/x.pas"},
      {"destination write fails", {"src", "dst", "w"}, {"enable name=posix/io/rw/write,failinfo=28,onetime"}, {},
       101, "Runtime error 101 at write to @/dst.pas", ""},
      // The whole destination is written at its close: the final flush fails.
      {"disk full at the final flush", {"src", "full", "w"}, {}, {}, 101, "Runtime error 101 at write to @/full.pas"},
      {"file-size limit at the final flush", {"big", "dst", "w"}, {}, 1000, 101,
       "Runtime error 101 at write to @/dst.pas", big_source.substr(0, 1000)},
      {"destination close fails", {"src", "dst", "w"}, {"enable name=posix/io/oc/close,failinfo=5"}, {}, 101,
       "Runtime error 101 at close of @/dst.pas", kTranslated},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir, capture;
    WriteFile(dir / "src.pas", kSource);
    WriteFile(dir / "big.pas", big_source);
    WriteFile(dir / "w.dic", kDictionary);
    WriteFile(dir / "plain.txt", "plain\n");
    fs::create_directory(dir / "d.pas");
    fs::create_directory(dir / "d.dic");
    fs::create_symlink("/proc/self/mem", dir / "mem.dic");
    fs::create_symlink("/dev/full", dir / "full.pas");
    const auto before = directory_contents(dir.path);

    const auto argv = c.faults.empty() ? Translate(c.params) : under_faults(c.faults, Translate(c.params));
    const RunResult r = RunChild(argv, dir.path, capture, "", c.limit);

    EXPECT_EQ(r.code, c.code) << r.out << r.err;
    std::string message = c.message;
    message.replace(message.find('@'), 1, fs::canonical(dir.path).string());
    if (message.rfind("Runtime error", 0) == 0) {
      EXPECT_EQ(r.err, message + "\n");
    } else {
      EXPECT_NE(r.out.find(message), std::string::npos) << r.out;
      EXPECT_EQ(r.err, "");
    }
    auto after = directory_contents(dir.path);
    if (c.dest_bytes == "(untouched)") {
      EXPECT_EQ(after.count("dst.pas"), 0u);
    } else {
      EXPECT_EQ(after["dst.pas"], c.dest_bytes);
      after.erase("dst.pas");
    }
    EXPECT_EQ(after, before);  // source, dictionary and every other file as they were
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
  }
}

// Saving the grown dictionary (the answer "J"), with the file-size limit
// below the dictionary's size: the save stops, tells why, and the old
// dictionary stays as it was, with no temporary file left beside it.
TEST(TranslateFileFaults, DiskFullWhileSavingKeepsTheOldDictionary) {
  ScratchDir dir, capture;
  std::string dictionary;
  for (int i = 0; i < 300; ++i) dictionary += "Dwort" + std::to_string(i) + "\r\nEword" + std::to_string(i) + "\r\n";
  ASSERT_GT(dictionary.size(), 4096u);
  WriteFile(dir / "src.pas", "program P; { Guten Tag } end.\r\n");
  WriteFile(dir / "w.dic", dictionary);
  const auto before = directory_contents(dir.path);

  // Dummy mode: the unknown comment becomes an entry; the one answer saves.
  const RunResult r = RunChild(Translate({"src", "dst", "w", "0"}), dir.path, capture, "j\n", 4096);

  EXPECT_EQ(r.code, 101) << r.out;
  const std::string temp = fs::canonical(dir.path).string() + "/.w.dic.";
  EXPECT_EQ(r.err.rfind("Runtime error 101 at write " + temp, 0), 0u) << r.err;
  EXPECT_NE(r.out.find("Could not store the dictionary (File too large)."), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Die alte Fassung bleibt unver\xc3\xa4ndert: "), std::string::npos) << r.out;
  auto after = directory_contents(dir.path);
  EXPECT_EQ(after["dst.pas"], "program P; { Guten Tag } end.\r\n");
  after.erase("dst.pas");
  EXPECT_EQ(after, before);
}

// A write or close that fails while the dictionary is saved, injected at
// the save question: the failure shows on the screen, the run ends with the
// run-time error, and the old dictionary stays without a temporary file.
TEST(TranslateFileFaults, FailedWriteOrCloseWhileSavingKeepsTheOldDictionary) {
  ASSERT_TRUE(fiu_installed()) << kFiuMissing;
  struct SaveCase {
    const char* fault;
    std::string reason;
    std::string place;
  };
  const SaveCase cases[] = {
      {"enable name=posix/io/rw/write,failinfo=28,onetime", "No space left on device", "write"},
      {"enable name=posix/io/oc/close,failinfo=5,onetime", "Input/output error", "close"},
  };
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.fault);
    ScratchDir dir, capture;
    WriteFile(dir / "src.pas", "program P; { Guten Tag } end.\r\n");
    WriteFile(dir / "w.dic", kDictionary);
    const auto before = directory_contents(dir.path);
    const std::string ctrl = (capture / "fiu").string();
    const auto argv = under_faults({}, Translate({"src", "dst", "w", "0"}), ctrl);

    PtySession s;
    ASSERT_TRUE(pty_start(s, {.program = argv[0],
                              .args = std::vector<std::string>(argv.begin() + 1, argv.end()),
                              .cwd = dir.path.string()}));
    ASSERT_TRUE(pty_wait_for_text(s, "Soll die aktuelle Form abgespeichert werden? [J/N]")) << pty_screen_text(s);
    ASSERT_TRUE(pty_wait_until(s, [&] {
      struct termios tio {};
      return tcgetattr(s.slave, &tio) == 0 && (tio.c_lflag & ICANON) == 0;  // reading the key
    }));
    const RunResult ctl = RunChild({kFiuCtrl, "-f", ctrl, "-c", c.fault, std::to_string(s.pid)}, capture.path, capture);
    ASSERT_EQ(ctl.code, 0) << ctl.out << ctl.err;
    pty_send(s, "j");
    ASSERT_TRUE(pty_wait_exit(s)) << pty_screen_text(s);

    EXPECT_EQ(pty_exit_code(s), 101);
    const std::string screen = pty_screen_text(s);
    EXPECT_NE(screen.find("Could not store the dictionary (" + c.reason + ")."), std::string::npos) << screen;
    EXPECT_NE(screen.find("Runtime error 101 at " + c.place + " "), std::string::npos) << screen;
    auto after = directory_contents(dir.path);
    EXPECT_EQ(after["dst.pas"], "program P; { Guten Tag } end.\r\n");
    after.erase("dst.pas");
    EXPECT_EQ(after, before);
  }
}

}  // namespace
