// keldrix under file faults, end to end: a library below a regular file or
// one that cannot be read, and a listing whose write fails, whose disk
// fills (at once or only at the final flush) or whose close fails. Each run
// gives the error its rules give and leaves the library as it was; a
// listing that could not be written completely never ends with exit code 0.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/sprite/run_support.h"
#include "tests/support/fault_injection.h"
#include "tools/sprite_maker.h"

namespace {

using sprite_test::Bytes;
using sprite_test::RunOptions;
using sprite_test::RunResult;
using sprite_test::ScratchDir;
using testsupport::directory_contents;
using testsupport::under_faults;

const std::string kKeldrix = sprite_test::bin("keldrix");

const std::string kClosing = sprite_test::crlf(
    "DATA ENDS     ; to make the assembler happy\n"
    "END           ; that's all folks!\n");
const std::string kWriteFailed = "Runtime error 101 at write of standard output\r\n";

struct FaultCase {
  const char* what;
  std::string param;
  std::vector<std::string> faults;      // fiu commands; none: run as it is
  std::string listing_to;               // "": captured; "LIST.TXT" in the directory; or a path
  std::optional<std::uint64_t> limit;   // RLIMIT_FSIZE
  int code;
  std::string out;                      // "(whole)": the complete listing; "(start)": the first `limit` bytes
  std::string err;
};

TEST(KeldrixFileFaults, EveryFaultIsReportedAndTheLibraryStays) {
  ASSERT_TRUE(testsupport::fiu_installed()) << testsupport::kFiuMissing;
  const Bytes content = *tools::make_library(*tools::parse_shapes({"hero", "3x2"}));
  const std::string io = kClosing + "*** Error: I/O-error with file\r\n";
  const std::vector<FaultCase> cases = {
      {"library below a regular file", "plain.txt/x", {}, "", {}, 99, "*** Error: File doesn't exist!\r\n",
       "*** Error: File doesn't exist!\r\n"},
      {"library cannot be read", "L.LIB", {"enable name=posix/io/rw/read,failinfo=5"}, "", {}, 2, io,
       "*** Error: I/O-error with file\r\n"},
      // The listing is shorter than the output buffer: only the final flush writes.
      {"disk full at the final flush", "L.LIB", {}, "/dev/full", {}, 101, "", kWriteFailed},
      {"file-size limit", "L.LIB", {}, "LIST.TXT", 1000, 101, "(start)", kWriteFailed},
      {"write fails", "L.LIB", {"enable name=posix/io/rw/write,failinfo=28,onetime"}, "LIST.TXT", {}, 101, "",
       kWriteFailed},
      {"close fails", "L.LIB", {"enable name=posix/io/oc/close,failinfo=5"}, "LIST.TXT", {}, 101, "(whole)",
       "Runtime error 101 at close of standard output\r\n"},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    sprite_test::write_bytes(dir.file("L.LIB"), content);
    sprite_test::write_bytes(dir.file("plain.txt"), {'x'});
    RunOptions plain;
    plain.cwd = dir.path;
    const std::string whole = sprite_test::run_program(kKeldrix, {kKeldrix, "L.LIB"}, plain).out;
    ASSERT_EQ(whole.size() - kClosing.size(), whole.rfind(kClosing));
    const auto before = directory_contents(dir.path);

    RunOptions o;
    o.cwd = dir.path;
    o.file_limit = c.limit;
    if (!c.listing_to.empty()) o.stdout_path = c.listing_to[0] == '/' ? c.listing_to : dir.file(c.listing_to);
    std::vector<std::string> argv = {kKeldrix, c.param};
    if (!c.faults.empty()) argv = under_faults(c.faults, argv);
    RunResult r = sprite_test::run_program(argv[0], argv, o);

    EXPECT_EQ(c.code, r.exit_code);
    EXPECT_EQ(c.err, r.err);
    auto after = directory_contents(dir.path);
    std::string out = r.out;
    if (c.listing_to == "LIST.TXT") {
      out = after["LIST.TXT"];
      after.erase("LIST.TXT");
    }
    const std::string expected = c.out == "(whole)" ? whole : c.out == "(start)" ? whole.substr(0, *c.limit) : c.out;
    EXPECT_EQ(expected, out);
    EXPECT_EQ(before, after);  // the library and every other file as they were
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
  }
}

}  // namespace
