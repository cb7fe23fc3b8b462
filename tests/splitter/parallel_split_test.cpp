// Splitting with two threads gives what splitting with one gives: the same
// lines, error, count and files, whatever lies in the directory already
// and wherever the library stops. Each case is set up twice and split once
// with one thread and several times with two.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "splitter/koven.h"
#include "sprite/sprite_header.h"
#include "tests/sprite/run_support.h"
#include "tests/splitter/koven_texts.h"
#include "tests/support/fault_injection.h"
#include "tools/sprite_maker.h"

namespace {

namespace fs = std::filesystem;
using koven_texts::dest;
using sprite_test::Bytes;
using sprite_test::ScratchDir;

// Both optionals are dereferenced unchecked, so every shape spec passed in must parse and fit.
Bytes library(const std::vector<std::string>& shapes) { return *tools::make_library(*tools::parse_shapes(shapes)); }

// Takes a by value and appends b; used to glue a damaged tail or one more sprite behind a library.
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Everything one split leaves behind: the printed text, the ERROR field, the returned count and
// every file in the directory by name; the defaulted == compares all four.
struct Outcome {
  std::string out;
  int error = 0;
  std::uint32_t count = 0;
  std::map<std::string, std::string> files;
  bool operator==(const Outcome&) const = default;
};

// Splits the library lib with writers threads, in dir as the current
// directory.
Outcome split_in(const ScratchDir& dir, const std::string& lib, int writers) {
  // The splitter writes its files into the current directory, so the process switches into dir
  // here and switches back after the split.
  const fs::path before = fs::current_path();
  fs::current_path(dir.path);
  // The output file lives in a separate scratch directory so that out.txt is not among the files
  // compared in o.files.
  const ScratchDir outDir;
  const std::string outName = outDir.file("out.txt");
  auto s = std::make_unique<splitter::SplitterState>();
  s->writers = writers;
  s->BUFFER.reset(new std::uint8_t[sprite::SPRITE_BUFFER_SIZE]);
  s->out.fd = ::open(outName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  Outcome o;
  o.count = splitter::SPLITSPRITES(*s, lib.c_str());
  o.error = s->ERROR;
  // Flushing before the close makes every buffered line reach out.txt before it is read back.
  sprite::flush_output(s->out);
  ::close(s->out.fd);
  // Restored before reading the directories, so the next case starts from the test's own
  // directory.
  fs::current_path(before);
  o.out = testsupport::directory_contents(outDir.path)["out.txt"];
  // Taken after the split, so it holds the library itself, the files present before and everything
  // written.
  o.files = testsupport::directory_contents(dir.path);
  return o;
}

struct Case {
  const char* what;
  Bytes content;
  std::string libName;                         // in the directory
  // A value of "/" creates a directory of that name instead of a file.
  std::map<std::string, std::string> present;  // files there before: name -> bytes ("/" makes a directory)
  int error;
  std::uint32_t count;
};

TEST(ParallelSplit, TwoThreadsGiveWhatOneGives) {
  const Bytes hero = library({"hero"});
  // 60 + 100 + 140 = 300 sprites in one library.
  const Bytes many = library({"hero*60", "3x2*100", "1x1*140"});  // 300 sprites
  const Bytes thousand = library({"1x1*1000"});
  const std::string old = "old contents";
  // Expected stops: a directory at dest(120) leaves 120 done, one byte cut from the end leaves
  // 299, 50 zero bytes after 180 sprites give ERR_NOSPRITE at 180, and a sprite after 1000 gives
  // ERR_TOOMANYSPRITES with 1000.
  const std::vector<Case> cases = {
      {"300 sprites", many, "L.LIB", {}, splitter::ERR_NONE, 300},
      {"files there already, the library one of the names",
       many,
       dest(200),
       {{dest(0), old}, {dest(5), old}, {dest(77), old}, {dest(150), old}, {dest(201), old}, {dest(202), old},
        {dest(299), old}},
       splitter::ERR_FILEIO,
       200},
      {"a directory in the way", many, "L.LIB", {{dest(120), "/"}, {dest(121), old}}, splitter::ERR_FILEIO, 120},
      {"the library ends inside a sprite", Bytes(many.begin(), many.end() - 1), "L.LIB", {}, splitter::ERR_FILEIO,
       299},
      {"a damaged header", library({"hero*180"}) + Bytes(50, 0) + hero, "L.LIB", {}, splitter::ERR_NOSPRITE, 180},
      {"a 1001st sprite", thousand + hero, "L.LIB", {}, splitter::ERR_TOOMANYSPRITES, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // prepare is run on each fresh directory, so every split of a case starts from identical
    // contents.
    auto prepare = [&c](const ScratchDir& dir) {
      sprite_test::write_bytes(dir.file(c.libName), c.content);
      for (const auto& [name, bytes] : c.present) {
        if (bytes == "/") fs::create_directory(dir.file(name));
        else sprite_test::write_bytes(dir.file(name), Bytes(bytes.begin(), bytes.end()));
      }
    };
    ScratchDir one;
    prepare(one);
    // The one-thread split is checked against the table, then serves as the reference for the
    // two-thread runs.
    const Outcome alone = split_in(one, c.libName, 1);
    EXPECT_EQ(c.error, alone.error);
    EXPECT_EQ(c.count, alone.count);
    // Three rounds, since thread timing differs from run to run and one run may hide a difference.
    for (int round = 0; round < 3; ++round) {
      ScratchDir two;
      prepare(two);
      const Outcome shared = split_in(two, c.libName, 2);
      EXPECT_EQ(alone.out, shared.out);
      EXPECT_EQ(alone.error, shared.error);
      EXPECT_EQ(alone.count, shared.count);
      EXPECT_EQ(alone.files, shared.files);
    }
    // Stops after the first failing case so that later cases don't repeat the noise.
    if (HasFailure()) return;
  }
}

}  // namespace
