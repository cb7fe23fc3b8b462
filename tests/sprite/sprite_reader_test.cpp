// The sprite walk on real files: where a library ends normally, where it
// ends in a read failure and what is not a sprite.
#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "sprite/sprite_header.h"
#include "sprite/sprite_reader.h"
#include "tests/sprite/run_support.h"
#include "tools/sprite_maker.h"

namespace {

using sprite::HeaderOutcome;
using sprite_test::Bytes;

// The seed changes the content, so two sprites of the same shape can still differ.
Bytes sprite_of(std::uint16_t b, std::uint16_t h, std::uint32_t seed = 1) {
  tools::SpriteShape shape;
  shape.width = b;
  shape.height = h;
  shape.seed = seed;
  return *tools::make_sprite(shape);
}

// Writes v little-endian, low byte first.
void set_word(Bytes& bytes, std::size_t at, std::uint16_t v) {
  bytes[at] = static_cast<std::uint8_t>(v & 0xFF);
  bytes[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Walks the open file the way both tools do and tells what happened, one
// word per step; checks that every sprite handed over is whole.
std::string walk_fd(int fd, const Bytes& content) {
  // One buffer is reused for every sprite; after read_sprite_data it holds the whole sprite from
  // offset 0, header included, which the memcmp below relies on.
  std::vector<std::uint8_t> buffer(sprite::SPRITE_BUFFER_SIZE);
  std::string events;
  std::size_t at = 0;
  for (;;) {
    sprite::SpriteHeader header;
    HeaderOutcome o = sprite::read_header(fd, buffer.data(), header);
    if (o == HeaderOutcome::end_of_file) return events + "end";
    if (o == HeaderOutcome::read_failure) return events + "read-failure";
    if (o == HeaderOutcome::not_a_sprite) return events + "not-a-sprite";
    if (!sprite::read_sprite_data(fd, header, buffer.data())) return events + "data-failure";
    const std::size_t len = header.SPRITELENGTH;
    // at is where the current sprite starts in content, so each sprite handed over is compared
    // with its own bytes.
    EXPECT_LE(at + len, content.size());
    EXPECT_EQ(0, std::memcmp(buffer.data(), content.data() + at, len)) << "sprite at " << at;
    at += len;
    events += "sprite(" + std::to_string(len) + ") ";
  }
}

std::string walk_file(const Bytes& content) {
  sprite_test::ScratchDir dir;
  std::string path = dir.file("LIB.LIB");
  sprite_test::write_bytes(path, content);
  // open_sprite_file returns -1 on failure, which the EXPECT_GE reports.
  int fd = sprite::open_sprite_file(path.c_str());
  EXPECT_GE(fd, 0);
  std::string events = walk_fd(fd, content);
  ::close(fd);
  return events;
}

struct WalkCase {
  const char* what;
  Bytes content;
  std::string expected;
};

Bytes with_word(Bytes b, std::size_t at, std::uint16_t v) {
  set_word(b, at, v);
  return b;
}

Bytes with_byte(Bytes b, std::size_t at, std::uint8_t v) {
  b[at] = v;
  return b;
}

// A sprite of exactly 65535 bytes: a 1 x 1 sprite with its length raised
// and filler behind its parts.
Bytes longest_sprite() {
  // A 1x1 sprite is 50 + 2 + 2 + 8 + 8 + 4 = 74 bytes; the rest up to 65535 is filler 0xAB, and
  // the length word at its offset is raised to match.
  Bytes s = sprite_of(1, 1);
  s.resize(65535, 0xAB);
  set_word(s, sprite::OFS_SPRITELENGTH, 65535);
  return s;
}

// Offset 16 holds the length word and bytes 38 and 39 the mark 'Q','Z'. Fewer than 50 bytes after
// a sprite give read-failure; a full 50 without the mark give not-a-sprite; length 227 is one past
// the 226-byte file, so data-failure; lengths below 50 are refused.
TEST(SpriteWalk, EndsWhereTheTableOfCasesSays) {
  const Bytes a = sprite_of(5, 4, 1), b = sprite_of(0, 0, 2), c = sprite_of(3, 7, 3);
  const std::vector<WalkCase> cases = {
      {"empty file", {}, "end"},
      {"one sprite, ending at the end of the file", a, "sprite(226) end"},
      {"three sprites", a + b + c, "sprite(226) sprite(50) sprite(210) end"},
      {"1 byte behind the last sprite", a + Bytes(1, 0), "sprite(226) read-failure"},
      {"49 bytes behind the last sprite", a + Bytes(49, 'Q'), "sprite(226) read-failure"},
      {"50 bytes without mark behind", a + Bytes(50, 0), "sprite(226) not-a-sprite"},
      {"mark in lower case", with_byte(with_byte(a, 38, 'q'), 39, 'z'), "not-a-sprite"},
      {"mark reversed", with_byte(with_byte(a, 38, 'Z'), 39, 'Q'), "not-a-sprite"},
      {"file ends inside the header", Bytes(a.begin(), a.begin() + 30), "read-failure"},
      {"file ends inside the sprite", Bytes(a.begin(), a.end() - 1), "data-failure"},
      {"length beyond the end of the file", with_word(a, 16, 227), "data-failure"},
      {"length 50: no data bytes", b + b, "sprite(50) sprite(50) end"},
      {"length 49 is not a sprite", with_word(b, 16, 49), "not-a-sprite"},
      {"length 0 is not a sprite", with_word(a, 16, 0), "not-a-sprite"},
      {"length 65535 fills the buffer", longest_sprite() + b, "sprite(65535) sprite(50) end"},
  };
  for (const WalkCase& c : cases) EXPECT_EQ(c.expected, walk_file(c.content)) << c.what;
}

// The writer thread sends 7 bytes at a time, so reads return short counts and the walk must keep
// reading until each header and sprite is whole; 66 is the 1x0 sprite.
TEST(SpriteWalk, ReadsWholeSpritesFromAPipeThatDeliversInDribs) {
  const Bytes content = sprite_of(7, 9, 4) + sprite_of(1, 0, 5) + longest_sprite();
  int fds[2];
  ASSERT_EQ(0, ::pipe(fds));
  std::thread writer([&] {
    for (std::size_t at = 0; at < content.size(); at += 7) {
      std::size_t n = std::min<std::size_t>(7, content.size() - at);
      if (::write(fds[1], content.data() + at, n) != static_cast<ssize_t>(n)) break;
    }
    ::close(fds[1]);
  });
  std::string events = walk_fd(fds[0], content);
  writer.join();
  ::close(fds[0]);
  EXPECT_EQ("sprite(450) sprite(66) sprite(65535) end", events);
}

// A directory is refused just like a missing file.
TEST(SpriteWalk, DirectoriesAndMissingFilesCannotBeOpened) {
  sprite_test::ScratchDir dir;
  EXPECT_EQ(-1, sprite::open_sprite_file(dir.path.c_str()));
  EXPECT_EQ(-1, sprite::open_sprite_file(dir.file("missing.LIB").c_str()));
}

TEST(SpriteHeader, DecodesEveryFieldLittleEndian) {
  Bytes h(50);
  // Byte i holds i + 1, so each field shows where it was read from: bytes 0 and 1 give 0x0201, the
  // length at 16 and 17 gives 0x1211, and byte 40 gives VERSION 41. Bytes 38 and 39 are
  // overwritten with the mark so is_sprite passes.
  for (std::size_t i = 0; i < h.size(); ++i) h[i] = static_cast<std::uint8_t>(i + 1);
  h[38] = 'Q';
  h[39] = 'Z';
  sprite::SpriteHeader d = sprite::decode_header(h.data());
  EXPECT_EQ(0x0201, d.ZEIGER_AUF_PLANE[0]);
  EXPECT_EQ(0x0807, d.ZEIGER_AUF_PLANE[3]);
  EXPECT_EQ(0x0A09, d.BREITE_IN_4ER_GRUPPEN);
  EXPECT_EQ(0x0C0B, d.HOEHE_IN_ZEILEN);
  EXPECT_EQ(13, d.TRANSLATE[0]);
  EXPECT_EQ(16, d.TRANSLATE[3]);
  EXPECT_EQ(0x1211, d.SPRITELENGTH);
  EXPECT_EQ(0x1413, d.DUMMY[0]);
  EXPECT_EQ(0x2625, d.DUMMY[9]);
  EXPECT_EQ(41, d.VERSION);
  EXPECT_EQ(42, d.MODUS);
  EXPECT_EQ(0x2C2B, d.ZEIGERL);
  EXPECT_EQ(0x2E2D, d.ZEIGERR);
  EXPECT_EQ(0x302F, d.ZEIGERO);
  EXPECT_EQ(0x3231, d.ZEIGERU);
  EXPECT_TRUE(sprite::is_sprite(d));
}

}  // namespace
