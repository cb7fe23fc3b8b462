// File names: completion, expansion, case lookup, the same-file test, and
// the buffered byte files with the run-time error report.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/bytefile.h"
#include "platform/file_view.h"
#include "platform/exit.h"
#include "platform/names.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

// old_cwd is taken when the fixture is built, so tests that change into dir are moved back out
// before the directory is removed.
struct Scratch : ::testing::Test {
  std::string dir;
  std::string old_cwd = fs::current_path().string();
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "names-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in templ's own buffer, so templ holds the created path
    // afterwards.
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    dir = templ;
  }
  void TearDown() override {
    fs::current_path(old_cwd);
    fs::remove_all(dir);
  }
  std::string Path(const std::string& name) const { return dir + "/" + name; }
  // By default a file gets the single byte "x", so it is not empty.
  void Touch(const std::string& name, const std::string& bytes = "x") const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

// An extension is added only when the last component has no dot; a dot in a directory name does
// not count. The cases show its case: it keeps the given case when the last component has a
// capital letter ("Demo", "dir/Name"), and is lowered otherwise ("out", "", "wörter").
TEST(DefaultExtension, AddedOnlyWithoutDotInLastComponent) {
  struct Case {
    const char* typed;
    const char* ext;
    const char* want;
  } cases[] = {
      {"out", ".PAS", "out.pas"},          {"OUT", ".PAS", "OUT.PAS"},
      {"Demo", ".PAS", "Demo.PAS"},        {"words", ".DIC", "words.dic"},
      {"a.txt", ".PAS", "a.txt"},          {"a.", ".PAS", "a."},
      {"dir.d/name", ".PAS", "dir.d/name.pas"}, {"Dir/name", ".DIC", "Dir/name.dic"}, {"dir/Name", ".DIC", "dir/Name.DIC"},
      {"", ".PAS", ".pas"},                {"a.b.c", ".PAS", "a.b.c"},
      {"w\xc3\xb6rter", ".DIC", "w\xc3\xb6rter.dic"},
  };
  for (const Case& c : cases) EXPECT_EQ(add_default_extension(c.typed, c.ext), c.want) << c.typed;
}

// The path is resolved against the given base by text alone, with no file system lookup. ".."
// above the root stays at "/", doubled slashes and "." are removed, a trailing slash is kept, and
// letter case is not changed.
TEST(MakeAbsolute, ResolvesDotsTextuallyAndKeepsCase) {
  struct Case {
    const char* typed;
    const char* want;
  } cases[] = {
      {"A.PAS", "/Home/Me/A.PAS"},
      {"./x/../Y.pas", "/Home/Me/Y.pas"},
      {"../../../..", "/"},
      {"/abs//dir/./f", "/abs/dir/f"},
      {"sub/", "/Home/Me/sub/"},
      {"..", "/Home"},
  };
  for (const Case& c : cases) EXPECT_EQ(make_absolute_in(c.typed, "/Home/Me"), c.want) << c.typed;
}

TEST(MakeAbsolute, NoCutAt79Characters) {
  const std::string long_name(200, 'n');
  EXPECT_EQ(make_absolute_in(long_name + ".pas", "/d"), "/d/" + long_name + ".pas");
}

// The expected prefix is dir with its links resolved, matching the current directory that
// complete_name works from. "sub/../B" resolves even though sub does not exist.
TEST_F(Scratch, CompleteNameUsesCurrentDirectory) {
  fs::current_path(dir);
  const std::string real = fs::canonical(dir).string();
  EXPECT_EQ(complete_name("a", ".PAS"), real + "/a.pas");
  EXPECT_EQ(complete_name("sub/../B", ".DIC"), real + "/B.DIC");
}

// A typed name that does not exist is replaced by the single entry matching it without regard to
// case. With no match, or with a missing directory, the name comes back unchanged.
TEST_F(Scratch, CaseFallbackTakesTheOnlyCandidate) {
  Touch("demo.pas");
  Touch("Words.DIC");
  EXPECT_EQ(resolve_case(Path("Demo.PAS")), Path("demo.pas"));
  EXPECT_EQ(resolve_case(Path("words.dic")), Path("Words.DIC"));
  EXPECT_EQ(resolve_case(Path("demo.pas")), Path("demo.pas"));  // exists as typed
  EXPECT_EQ(resolve_case(Path("none.pas")), Path("none.pas"));
  EXPECT_EQ(resolve_case(Path("nodir/demo.pas")), Path("nodir/demo.pas"));
}

// When two entries differ only in case, none is chosen for a name in another case, and each name
// that exists as typed returns itself.
TEST_F(Scratch, CaseFallbackWithSeveralCandidatesTakesNone) {
  Touch("x.pas");
  Touch("X.pas");
  EXPECT_EQ(resolve_case(Path("X.PAS")), Path("X.PAS"));
  EXPECT_EQ(resolve_case(Path("x.pas")), Path("x.pas"));
}

// Any name containing * or ? counts as not existing, even when a file of that exact name is
// present, and resolve_case leaves it as typed.
TEST_F(Scratch, WildcardsNeverExist) {
  Touch("a.pas");
  EXPECT_TRUE(name_exists(Path("a.pas")));
  EXPECT_FALSE(name_exists(Path("*.pas")));
  EXPECT_FALSE(name_exists(Path("?.pas")));
  Touch("*.pas");  // even a file of that very name
  EXPECT_FALSE(name_exists(Path("*.pas")));
  EXPECT_EQ(resolve_case(Path("*.PAS")), Path("*.PAS"));
  EXPECT_TRUE(name_exists(dir));  // a directory is an entry too
}

// Names that differ only in case count as the same file even when one of them does not exist. A
// hard link and a symbolic link to src.pas count as the same, while another file or a missing one
// does not.
TEST_F(Scratch, SameFileByNameCaseAndInode) {
  Touch("src.pas");
  ASSERT_EQ(link(Path("src.pas").c_str(), Path("hard.pas").c_str()), 0);
  ASSERT_EQ(symlink(Path("src.pas").c_str(), Path("soft.pas").c_str()), 0);
  Touch("other.pas");
  EXPECT_TRUE(same_file(Path("src.pas"), Path("SRC.PAS")));  // even if SRC.PAS does not exist
  EXPECT_TRUE(same_file(Path("src.pas"), Path("hard.pas")));
  EXPECT_TRUE(same_file(Path("src.pas"), Path("soft.pas")));
  EXPECT_FALSE(same_file(Path("src.pas"), Path("other.pas")));
  EXPECT_FALSE(same_file(Path("src.pas"), Path("new.pas")));
}

// Each errno value maps to a fixed program error number. For EIO and ENOSPC the result is the
// number passed as the second argument.
TEST(RuntimeErrorCode, TurboNumbers) {
  EXPECT_EQ(runtime_error_code(ENOENT, 0), 2);
  EXPECT_EQ(runtime_error_code(ENOTDIR, 0), 3);
  EXPECT_EQ(runtime_error_code(EACCES, 0), 5);
  EXPECT_EQ(runtime_error_code(EISDIR, 0), 5);
  EXPECT_EQ(runtime_error_code(EBADF, 0), 103);
  EXPECT_EQ(runtime_error_code(ENOMEM, 0), 203);
  EXPECT_EQ(runtime_error_code(EIO, 100), 100);
  EXPECT_EQ(runtime_error_code(ENOSPC, 101), 101);
}

TEST(RuntimeError, MessageNamesNumberAndPlace) {
  try {
    runtime_error(101, "write to /x/y.pas");
    FAIL();
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.code, 101);
    EXPECT_EQ(e.message, "Runtime error 101 at write to /x/y.pas");
  }
}

// The file is three buffers plus 17 bytes. A step back happens at each half buffer, and right
// after each buffer boundary: at n equal to k times kFileBufferSize the last byte of a buffer is
// read again, and at the next n the first byte of the new buffer.
TEST_F(Scratch, ByteFileReadsStepsBackAcrossBufferRefills) {
  std::string bytes;
  for (size_t i = 0; i < 3 * kFileBufferSize + 17; ++i) bytes += static_cast<char>(i * 7 % 251);
  Touch("big", bytes);
  InFile in;
  open_read(in, Path("big"));
  EXPECT_EQ(file_size(in), static_cast<int64_t>(bytes.size()));
  std::string got;
  size_t n = 0;
  while (!at_end(in)) {
    const uint8_t b = read_byte(in);
    got += static_cast<char>(b);
    // Step back over every byte once, right at and after the buffer's edges too.
    if (++n % (kFileBufferSize / 2) == 0 || n % kFileBufferSize == 1) {
      step_back(in);
      EXPECT_EQ(read_byte(in), b) << n;
    }
  }
  EXPECT_EQ(got, bytes);
  // A step back at the very end reads the last byte again.
  step_back(in);
  EXPECT_FALSE(at_end(in));
  EXPECT_EQ(read_byte(in), static_cast<uint8_t>(bytes.back()));
  EXPECT_TRUE(at_end(in));
  close(in);
}

// Single bytes, short stretches (into the buffer) and long ones (straight
// to the file) in any mix come out in order.
TEST_F(Scratch, ByteFileWritesStretchesInOrder) {
  OutFile out;
  create(out, Path("out"));
  std::string bytes;
  // The fixed seed makes every run write the same stretches. The short kind can give n equal to 0,
  // which means a write_bytes call of length 0.
  uint32_t seed = 99;
  for (int round = 0; round < 60; ++round) {
    seed = seed * 1103515245u + 12345u;
    const size_t kind = (seed >> 16) % 4;
    const size_t n = kind == 0 ? 1 : kind == 1 ? (seed >> 8) % 100 : kind == 2 ? kFileBufferSize / 2 + (seed >> 8) % 9
                                                                         : kFileBufferSize * 2 + (seed >> 8) % 7;
    std::string stretch;
    // Each byte depends on its offset in the whole output, so a stretch written out of order or
    // twice changes the file.
    for (size_t i = 0; i < n; ++i) stretch += static_cast<char>((bytes.size() + i) * 13 % 251);
    if (n == 1) {
      write_byte(out, static_cast<uint8_t>(stretch[0]));
    } else {
      write_bytes(out, reinterpret_cast<const uint8_t*>(stretch.data()), stretch.size());
    }
    bytes += stretch;
  }
  close(out);
  EXPECT_EQ(Read(Path("out")), bytes);
}

// A file read in one pass from front to back: the same bytes whether it is
// mapped or read whole (a pipe), with the pages behind let go on the way,
// and zeros behind its end.
TEST_F(Scratch, FileViewHoldsTheWholeFile) {
  // The same check runs on a 5 MB file, an empty file and a fifo. The fifo, which cannot be
  // mapped, is read whole instead.
  std::string bytes;
  for (size_t i = 0; i < 5 * (1 << 20) + 123; ++i) bytes += static_cast<char>(i * 7 % 253);
  Touch("big", bytes);
  Touch("empty", "");
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
  for (const std::string name : {"big", "empty", "fifo"}) {
    SCOPED_TRACE(name);
    const std::string want = name == "big" ? bytes : name == "fifo" ? bytes.substr(0, 300000) : "";
    pid_t writer = -1;
    if (name == "fifo") {
      // The child has to open the fifo for writing while open_read opens it for reading, since
      // each open waits for the other end. End of file comes when the child exits, and waitpid
      // then collects it.
      writer = fork();
      if (writer == 0) {
        const int fd = ::open(Path("fifo").c_str(), O_WRONLY);
        (void)!::write(fd, want.data(), want.size());
        _exit(0);
      }
    }
    InFile in;
    open_read(in, Path(name));
    FileView view;
    view_file(view, in);
    close(in);
    if (writer > 0) waitpid(writer, nullptr, 0);
    ASSERT_EQ(view.size, want.size());
    for (size_t at = 0; at < view.size; at += 4096) {
      // Each 4096-byte stretch is announced before it is read and released after it is compared,
      // so the whole file is read once from front to back.
      view_ahead(view, at);
      ASSERT_EQ(std::memcmp(view.data + at, want.data() + at, std::min<size_t>(4096, view.size - at)), 0) << at;
      view_forget(view, at);
    }
    // kViewSlack bytes past the end must read as zero, including for the empty file.
    for (size_t k = 0; k < kViewSlack; ++k) ASSERT_EQ(view.data[view.size + k], 0) << k;
    close_view(view);
  }
}

TEST_F(Scratch, ByteFileWritesEveryByteInOrder) {
  OutFile out;
  create(out, Path("out"));
  std::string bytes;
  // Two buffers plus five bytes cycle through every byte value, all written one at a time through
  // write_byte.
  for (size_t i = 0; i < 2 * kFileBufferSize + 5; ++i) bytes += static_cast<char>(i % 256);
  for (char c : bytes) write_byte(out, static_cast<uint8_t>(c));
  close(out);
  EXPECT_EQ(Read(Path("out")), bytes);
  close(out);  // a closed file: nothing happens
}

// A failed open or create throws ProgramExit. Its message starts with "Runtime error N at " and
// contains the name: 2 for a missing file, 3 for a missing directory, 5 for a directory.
TEST_F(Scratch, ByteFileFailuresGiveRuntimeErrors) {
  struct Case {
    std::string name;
    bool create;
    int code;
  } cases[] = {
      {Path("missing"), false, 2},
      {Path("nodir/missing"), false, 3},
      {dir, false, 5},                  // a directory
      {Path("nodir/new"), true, 3},
      {dir, true, 5},
  };
  for (const Case& c : cases) {
    try {
      if (c.create) {
        OutFile f;
        platform::create(f, c.name);
      } else {
        InFile f;
        open_read(f, c.name);
      }
      ADD_FAILURE() << c.name;
    } catch (const ProgramExit& e) {
      EXPECT_EQ(e.code, c.code) << c.name;
      EXPECT_NE(e.message.find(c.name), std::string::npos) << e.message;
      EXPECT_EQ(e.message.rfind("Runtime error " + std::to_string(c.code) + " at ", 0), 0u) << e.message;
    }
  }
}

TEST_F(Scratch, WriteFailureIsReportedOnceAndFileStaysClosable) {
  // Writes to /dev/full fail with ENOSPC. The ten bytes stay in the buffer until flush, which
  // throws 101.
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  OutFile out;
  create(out, "/dev/full");
  for (int i = 0; i < 10; ++i) write_byte(out, 'x');
  try {
    flush(out);
    FAIL();
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.code, 101);
    EXPECT_NE(e.message.find("/dev/full"), std::string::npos);
  }
  EXPECT_NO_THROW(close(out));  // the failed bytes were dropped
}

TEST(ByteFile, WriteToAFileNeverOpenedIsError103) {
  OutFile out;
  // The name is set only for the message; the file was never created, so the write gives 103.
  out.name = "nothing";
  try {
    write_byte(out, 'x');
    FAIL();
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.code, 103);
  }
}

}  // namespace
