// koven under file faults, end to end: a library below a regular file or
// one that cannot be read, sprite files that cannot be created, whose disk
// fills or whose write or close fails, and progress output whose close
// fails. Each run gives the error its rules give; the library and every
// file that is not one of its sprite files stay as they were.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "tests/sprite/run_support.h"
#include "tests/splitter/koven_texts.h"
#include "tests/support/fault_injection.h"
#include "tools/sprite_maker.h"

namespace {

using namespace koven_texts;

namespace fs = std::filesystem;
using sprite_test::Bytes;
using sprite_test::RunOptions;
using sprite_test::RunResult;
using sprite_test::ScratchDir;
using testsupport::directory_contents;
using testsupport::under_faults;

std::string text(const Bytes& b) { return std::string(b.begin(), b.end()); }

struct FaultCase {
  const char* what;
  std::vector<std::string> params;
  std::vector<std::string> faults;              // fiu commands; none: run as it is
  std::map<std::string, std::string> links;     // made before the run: name -> target
  int code;
  std::string after_banner;
  std::string err;
  std::map<std::string, std::string> written;  // new or changed files -> their bytes
};

TEST(KovenFileFaults, EveryFaultIsReportedAndTheLibraryStays) {
  ASSERT_TRUE(testsupport::fiu_installed()) << testsupport::kFiuMissing;
  const Bytes s0 = *tools::make_library(*tools::parse_shapes({"hero"}));
  const Bytes s1 = *tools::make_library(*tools::parse_shapes({"3x2"}));
  const Bytes s2 = *tools::make_library(*tools::parse_shapes({"1x1"}));
  Bytes content = s0;
  content.insert(content.end(), s1.begin(), s1.end());
  content.insert(content.end(), s2.begin(), s2.end());
  const std::string io = "*** Error: I/O-error with file\r\n";
  const std::string full = "*** Error: Fileerror: Disk full\r\n";
  const std::string closeFailed = "Runtime error 101 at close of standard output\r\n";
  const std::vector<FaultCase> cases = {
      {"library below a regular file", {"plain.txt/x"}, {}, {}, 2, io, io, {}},
      {"library cannot be read",
       {"L.LIB"},
       {"enable name=posix/io/rw/read,failinfo=5", "enable name=posix/io/rw/pread,failinfo=5"},
       {},
       2,
       progress(0, 1) + io,
       io,
       {}},
      {"sprite file below a regular file", {"L.LIB"}, {}, {{dest(0), "plain.txt/x"}}, 2, progress(0, 1) + io, io, {}},
      {"disk full at the first sprite", {"L.LIB"}, {}, {{dest(0), "/dev/full"}}, 7, progress(0, 1) + full, full, {}},
      {"disk full at a later sprite", {"L.LIB"}, {}, {{dest(1), "/dev/full"}}, 7, progress(0, 2), full,
       {{dest(0), text(s0)}}},
      // The file keeps what was stored: nothing.
      {"write fails", {"L.LIB"}, {"enable name=posix/io/rw/write,failinfo=28,onetime"}, {}, 7, progress(0, 1) + full,
       full, {{dest(0), ""}}},
      {"close of a sprite file fails", {"L.LIB"}, {"enable name=posix/io/oc/close,failinfo=5,onetime"}, {}, 2,
       progress(0, 1) + io, io, {{dest(0), text(s0)}}},
      {"every close fails", {"L.LIB"}, {"enable name=posix/io/oc/close,failinfo=5"}, {}, 101, progress(0, 1) + io,
       io + closeFailed, {{dest(0), text(s0)}}},
      {"close of the usage text fails", {}, {"enable name=posix/io/oc/close,failinfo=5,onetime"}, {}, 101, kUsage,
       closeFailed, {}},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    sprite_test::write_bytes(dir.file("L.LIB"), content);
    sprite_test::write_bytes(dir.file("plain.txt"), {'x'});
    for (const auto& [name, target] : c.links) fs::create_symlink(target, dir.file(name));
    const auto before = directory_contents(dir.path);

    std::vector<std::string> argv = {kKoven};
    argv.insert(argv.end(), c.params.begin(), c.params.end());
    if (!c.faults.empty()) argv = under_faults(c.faults, argv);
    RunOptions o;
    o.cwd = dir.path;
    RunResult r = sprite_test::run_program(argv[0], argv, o);

    EXPECT_EQ(c.code, r.exit_code);
    EXPECT_EQ(kBanner + c.after_banner, r.out);
    EXPECT_EQ(c.err, r.err);
    auto expected = before;
    for (const auto& [name, bytes] : c.written) expected[name] = bytes;
    EXPECT_EQ(expected, directory_contents(dir.path));  // the library and the links as they were
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
  }
}

}  // namespace
