// koven end to end: the built program splits real libraries in a scratch
// directory; whole outputs and every written file are compared.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <thread>

#include "tests/sprite/run_support.h"
#include "tests/splitter/koven_texts.h"
#include "tools/sprite_maker.h"

namespace {

using namespace koven_texts;

using sprite_test::Bytes;
using sprite_test::RunOptions;
using sprite_test::RunResult;
using sprite_test::ScratchDir;

// Runs the built program with the scratch directory as its working directory, so the KOVEN files
// it writes land there.
RunResult koven(const ScratchDir& dir, const std::vector<std::string>& params, RunOptions o = {}) {
  return sprite_test::run_in(dir.path, kKoven, params, o);
}

// Builds library bytes from shape names; a count such as "3x2*70" gives that many sprites, as the
// 72 sprites of the pipe test show.
Bytes library(const std::vector<std::string>& shapes) { return *tools::make_library(*tools::parse_shapes(shapes)); }

// Works on a copy of the left operand, so libraries can be chained like sprites[0] + sprites[1] +
// sprites[2].
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The KOVEN*.COD files of the directory, in name order.
std::vector<std::string> written_files(const ScratchDir& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path)) {
    std::string n = e.path().filename().string();
    // rfind at position 0 tests only the prefix; sorting by name then gives the order of dest(0),
    // dest(1) and so on.
    if (n.rfind("KOVEN", 0) == 0) names.push_back(n);
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Koven, SplitsALibraryIntoOneFilePerSprite) {
  ScratchDir dir;
  // Even the 0x0 sprite gets a file, and each file is byte for byte the one-sprite library it was
  // made from.
  const std::vector<Bytes> sprites = {library({"hero"}), library({"0x0"}), library({"max"})};
  sprite_test::write_bytes(dir.file("MY.LIB"), sprites[0] + sprites[1] + sprites[2]);
  RunResult r = koven(dir, {"MY.LIB"});
  EXPECT_EQ(0, r.exit_code);
  EXPECT_EQ(kBanner + progress(0, 3) + "Done, extracted 3 sprites\r\n", r.out);
  EXPECT_EQ("", r.err);
  ASSERT_EQ((std::vector<std::string>{dest(0), dest(1), dest(2)}), written_files(dir));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(sprites[i], sprite_test::read_bytes(dir.file(dest(i)))) << i;
}

TEST(Koven, ASpriteFileGivesOneCopyAndTheLibraryMayLieElsewhere) {
  ScratchDir dir;
  std::filesystem::create_directory(dir.file("lib"));
  const Bytes hero = library({"hero"});
  sprite_test::write_bytes(dir.file("lib/HERO.COD"), hero);
  // The old 1000-byte file must be replaced entirely: an equal compare leaves no room for a stale
  // tail. The output also goes to the working directory, not to lib.
  sprite_test::write_bytes(dir.file(dest(0)), Bytes(1000, 7));  // an old file is overwritten
  RunResult r = koven(dir, {"lib/HERO.COD"});
  EXPECT_EQ(kBanner + progress(0, 1) + "Done, extracted 1 sprites\r\n", r.out);
  EXPECT_EQ(hero, sprite_test::read_bytes(dir.file(dest(0))));
}

// A library that is no regular file is read as a stream, one sprite after
// the other: the same files and lines.
TEST(Koven, ALibraryFromAPipeIsSplitAsOneFromAFile) {
  const Bytes content = library({"hero", "max", "3x2*70"});
  ScratchDir dir;
  ASSERT_EQ(0, ::mkfifo(dir.file("L.LIB").c_str(), 0600));
  // Opening a FIFO for writing blocks until koven opens it for reading, so feeding runs in its own
  // thread; the loop retries short writes, and close gives koven its end of file.
  std::thread feed([&dir, &content] {
    const int fd = ::open(dir.file("L.LIB").c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return;
    for (std::size_t at = 0; at < content.size();) {
      const ssize_t n = ::write(fd, content.data() + at, content.size() - at);
      if (n <= 0) break;
      at += static_cast<std::size_t>(n);
    }
    ::close(fd);
  });
  RunResult r = koven(dir, {"L.LIB"});
  feed.join();
  // The same bytes from a regular file give the reference output and files to compare against.
  ScratchDir fromFile;
  sprite_test::write_bytes(fromFile.file("L.LIB"), content);
  RunResult expected = koven(fromFile, {"L.LIB"});
  EXPECT_EQ(0, r.exit_code);
  // The 72 sprites are hero, max and the 70 copies of 3x2.
  EXPECT_EQ(kBanner + progress(0, 72) + "Done, extracted 72 sprites\r\n", r.out);
  EXPECT_EQ(expected.out, r.out);
  ASSERT_EQ(72u, written_files(dir).size());
  for (const std::string& name : written_files(fromFile)) {
    EXPECT_EQ(sprite_test::read_bytes(fromFile.file(name)), sprite_test::read_bytes(dir.file(name))) << name;
  }
}

TEST(Koven, UsageForAnyNumberOfParametersButOne) {
  ScratchDir dir;
  // Exactly one parameter is needed; three empty strings still count as three. Each run exits with
  // 1 and writes nothing.
  for (const auto& params : std::vector<std::vector<std::string>>{{}, {"a.LIB", "b.LIB"}, {"", "", ""}}) {
    RunResult r = koven(dir, params);
    EXPECT_EQ(1, r.exit_code);
    EXPECT_EQ(kBanner + kUsage, r.out);
  }
  EXPECT_TRUE(written_files(dir).empty());
}

TEST(Koven, FailuresAtTheFirstSpriteGetTheirErrorLine) {
  const Bytes hero = library({"hero"});
  Bytes bad_mark = hero;
  // Changes the byte at offset 38, which this test treats as a wrong mark.
  bad_mark[38] = 'q';
  Bytes short_length = hero;
  // Rewrites bytes 16 and 17 so that the stored length falls below the header's, as the case name
  // says.
  short_length[16] = 49;
  short_length[17] = 0;
  struct Case {
    const char* what;
    std::optional<Bytes> content;  // nothing: no such file
    std::string param;
    std::string after_banner;
    std::string error;  // the error line, also on standard error: the output is a file
    int code;
  };
  const std::string io = "*** Error: I/O-error with file\r\n";
  const std::string nosprite = "*** Error: No (or corrupted) Sprite file\r\n";
  // A missing file, "/?" (read as a name, not as a request for help) and a directory all fail
  // before any progress line with code 2; a library that opens shows progress(0, 1) first. A bad
  // mark or length gives code 4, a library that ends early gives code 2.
  const Case cases[] = {
      {"missing library", std::nullopt, "NONE.LIB", "", io, 2},
      {"\"/?\" is a name", std::nullopt, "/?", "", io, 2},
      {"a directory", std::nullopt, ".", "", io, 2},
      {"wrong mark", bad_mark, "L.LIB", progress(0, 1), nosprite, 4},
      {"length below the header's", short_length, "L.LIB", progress(0, 1), nosprite, 4},
      {"ends in the header", Bytes(hero.begin(), hero.begin() + 49), "L.LIB", progress(0, 1), io, 2},
      {"ends in the sprite", Bytes(hero.begin(), hero.end() - 1), "L.LIB", progress(0, 1), io, 2},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    if (c.content) sprite_test::write_bytes(dir.file(c.param), *c.content);
    RunResult r = koven(dir, {c.param});
    EXPECT_EQ(c.code, r.exit_code) << c.what;
    EXPECT_EQ(kBanner + c.after_banner + c.error, r.out) << c.what;
    EXPECT_EQ(c.error, r.err) << c.what;
    // Not even a failure after the progress line leaves a file behind.
    EXPECT_TRUE(written_files(dir).empty()) << c.what;
  }
}

// The empty library is a complete run: its "No Error" line is no failure.
TEST(Koven, AnEmptyLibraryEndsWithCodeZero) {
  ScratchDir dir;
  sprite_test::write_bytes(dir.file("L.LIB"), {});
  RunResult r = koven(dir, {"L.LIB"});
  EXPECT_EQ(0, r.exit_code);
  // The "No Error" line goes to standard output only; standard error stays empty.
  EXPECT_EQ(kBanner + "Done, extracted 0 sprites\r\n*** Error: No Error\r\n", r.out);
  EXPECT_EQ("", r.err);
}

// Standard output shows the failure only by the missing count; the exit
// code and standard error tell it.
TEST(Koven, FailuresAfterTheFirstSpriteStopWithoutCountOrErrorLine) {
  const Bytes a = library({"hero"}), b = library({"3x2"});
  Bytes bad_mark = b;
  bad_mark[39] = 'X';
  const std::string io = "*** Error: I/O-error with file\r\n";
  struct Case {
    Bytes content;
    std::string err;
    int code;
  };
  // Ten trailing bytes cannot hold a header, so they are an I/O error and not a wrong mark; the
  // last case cuts the third sprite short by 5 bytes.
  const Case cases[] = {
      {a + b + bad_mark, "*** Error: No (or corrupted) Sprite file\r\n", 4},  // third sprite has a wrong mark
      {a + b + Bytes(10, 0), io, 2},                                             // trailing bytes
      {a + b + Bytes(b.begin(), b.end() - 5), io, 2},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    sprite_test::write_bytes(dir.file("L.LIB"), c.content);
    RunResult r = koven(dir, {"L.LIB"});
    EXPECT_EQ(c.code, r.exit_code);
    EXPECT_EQ(c.err, r.err);
    // progress(0, 3) shows that the third sprite was begun before it failed.
    EXPECT_EQ(kBanner + progress(0, 3), r.out);
    // The failing third sprite leaves no file; the first two remain whole.
    EXPECT_EQ((std::vector<std::string>{dest(0), dest(1)}), written_files(dir));
    EXPECT_EQ(b, sprite_test::read_bytes(dir.file(dest(1))));
  }
}

TEST(Koven, AShortWriteIsDiskFullAndKeepsWhatWasStored) {
  const Bytes small = library({"hero"}), big = library({"max"});
  struct Case {
    Bytes content;
    std::string after_banner;
    int failing;
  };
  const Case cases[] = {
      {big, progress(0, 1) + "*** Error: Fileerror: Disk full\r\n", 0},
      {small + big + small, progress(0, 2), 1},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    sprite_test::write_bytes(dir.file("L.LIB"), c.content);
    RunOptions o;
    // Caps every file the program writes at 1000 bytes, below the size of the big sprite.
    o.file_limit = 1000;
    RunResult r = koven(dir, {"L.LIB"}, o);
    EXPECT_EQ(7, r.exit_code);
    EXPECT_EQ("*** Error: Fileerror: Disk full\r\n", r.err);
    EXPECT_EQ(kBanner + c.after_banner, r.out);
    ASSERT_EQ(static_cast<std::size_t>(c.failing + 1), written_files(dir).size());
    // The failing file holds the first 1000 bytes of the big sprite. In the second case the first
    // small sprite is written whole and the third is never started.
    EXPECT_EQ(Bytes(big.begin(), big.begin() + 1000), sprite_test::read_bytes(dir.file(dest(c.failing))));
  }
}

// A library of some size is written by two threads where the machine has
// two processors: the sprites behind the one the disk fills at may have
// been written already, and are gone again; the failing one is written in
// its turn, keeping what its turn stores.
TEST(Koven, ADiskThatFillsLeavesNothingBehindTheFailingSprite) {
  const Bytes hero = library({"hero"}), big = library({"max"});
  // 60 heroes, the big sprite at index 60, then 40 heroes: 101 sprites, of which only the first 61
  // may leave files.
  const Bytes content = library({"hero*60"}) + big + library({"hero*40"});
  ScratchDir dir;
  sprite_test::write_bytes(dir.file("L.LIB"), content);
  RunOptions o;
  o.file_limit = 3000;  // above the progress lines, below the big sprite
  RunResult r = koven(dir, {"L.LIB"}, o);
  EXPECT_EQ(7, r.exit_code);
  EXPECT_EQ("*** Error: Fileerror: Disk full\r\n", r.err);
  EXPECT_EQ(kBanner + progress(0, 61), r.out);
  ASSERT_EQ(61u, written_files(dir).size());
  // dest(59), the last hero before the big sprite, is whole, and dest(60) holds 3000 bytes; none
  // of the 40 after it is left.
  EXPECT_EQ(hero, sprite_test::read_bytes(dir.file(dest(59))));
  EXPECT_EQ(Bytes(big.begin(), big.begin() + 3000), sprite_test::read_bytes(dir.file(dest(60))));
}

TEST(Koven, AFileThatCannotBeCreatedIsAnIOError) {
  ScratchDir dir;
  // A directory with the first output name makes creating that file fail with code 2.
  std::filesystem::create_directory(dir.file(dest(0)));
  sprite_test::write_bytes(dir.file("L.LIB"), library({"hero"}));
  RunResult r = koven(dir, {"L.LIB"});
  EXPECT_EQ(2, r.exit_code);
  EXPECT_EQ(kBanner + progress(0, 1) + "*** Error: I/O-error with file\r\n", r.out);
}

TEST(Koven, NeverWritesOverTheLibraryItself) {
  ScratchDir dir;
  const Bytes content = library({"hero", "3x2"});
  sprite_test::write_bytes(dir.file(dest(0)), content);
  // The library itself has the first output name; koven shows the progress line, fails with code 2
  // and leaves the library's bytes as they were.
  RunResult r = koven(dir, {dest(0)});
  EXPECT_EQ(2, r.exit_code);
  EXPECT_EQ(kBanner + progress(0, 1) + "*** Error: I/O-error with file\r\n", r.out);
  EXPECT_EQ(content, sprite_test::read_bytes(dir.file(dest(0))));
}

// 1000 sprites fill KOVEN000.COD to KOVEN999.COD. What follows them is
// read before anything is said: stray bytes give their own error, and only
// a real 1001st sprite the lack of file names.
TEST(Koven, StopsAfterKOVEN999InsteadOfWrappingToKOVEN000) {
  const Bytes first = library({"hero"});
  // A hero followed by 999 zero-size sprites makes 1000 sprites; each 0x0 file is 50 bytes, the
  // size the last check expects.
  const Bytes thousand = first + library({"0x0*999"});
  const Bytes extra = library({"3x2"});
  const std::string io = "*** Error: I/O-error with file\r\n";
  const std::string too_many = "*** Error: More than 1000 sprites, KOVEN999.COD was the last file name\r\n";
  struct Case {
    const char* what;
    Bytes tail;
    std::string out_tail;  // after the 1000 progress lines
    std::string err;
    int code;
  };
  // Up to 49 stray bytes are too short for a header and give code 2; 50 bytes without the mark
  // give code 4; only a full 1001st sprite gives code 8 and its message on both outputs. In every
  // case exactly 1000 files stay, and KOVEN000.COD is never overwritten.
  const Case cases[] = {
      {"exactly 1000", {}, "Done, extracted 1000 sprites\r\n", "", 0},
      {"a 1001st sprite", extra, too_many, too_many, 8},
      {"1 stray byte", Bytes(1, 'Q'), "", io, 2},
      {"49 stray bytes", Bytes(extra.begin(), extra.begin() + 49), "", io, 2},
      {"50 bytes without the mark", Bytes(50, 0), "", "*** Error: No (or corrupted) Sprite file\r\n", 4},
      {"a 1001st sprite cut short", Bytes(extra.begin(), extra.end() - 1), "", io, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    sprite_test::write_bytes(dir.file("L.LIB"), thousand + c.tail);
    RunResult r = koven(dir, {"L.LIB"});
    EXPECT_EQ(c.code, r.exit_code);
    EXPECT_EQ(kBanner + progress(0, 1000) + c.out_tail, r.out);
    EXPECT_EQ(c.err, r.err);
    EXPECT_EQ(1000u, written_files(dir).size());
    EXPECT_EQ(first, sprite_test::read_bytes(dir.file(dest(0))));
    EXPECT_EQ(50u, sprite_test::read_bytes(dir.file(dest(999))).size());
  }
}

TEST(Koven, AFailedWriteOfTheProgressIsAnError) {
  ScratchDir dir;
  const Bytes content = library({"hero", "3x2"});
  sprite_test::write_bytes(dir.file("L.LIB"), content);
  RunOptions o;
  // Standard output goes to a device whose writes fail; the run ends with runtime error 101 on
  // standard error and code 101, yet both sprite files are written.
  o.stdout_path = "/dev/full";
  RunResult r = koven(dir, {"L.LIB"}, o);
  EXPECT_EQ(101, r.exit_code);
  EXPECT_EQ("Runtime error 101 at write of standard output\r\n", r.err);
  EXPECT_EQ(2u, written_files(dir).size());
}

}  // namespace
