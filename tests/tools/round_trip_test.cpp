// The round trip: spriteview --png of sprites whose boundary tables follow
// the pixels, then spritegen of those PNG files, gives the very same bytes,
// for single sprites and for a library; keldrix's listing of the result
// assembles back with nasm into them too. The bundled hero, whose tables
// were made by hand, comes back with the same pixels.
#include <gtest/gtest.h>

#include <filesystem>

#include "sprite/sprite_header.h"
#include "tests/sprite/run_support.h"
#include "tools/sprite_maker.h"

namespace {

using sprite_test::Bytes;
using sprite_test::RunResult;
using sprite_test::ScratchDir;

RunResult run(const ScratchDir& dir, const std::string& program, const std::vector<std::string>& params) {
  return sprite_test::run_in(dir.path, sprite_test::bin(program), params);
}

// A sprite of the generator's shape B x H (mode 0) whose pixels have holes
// of colour 0 (a pattern of the seed, whole lines and columns among them)
// and whose boundary tables are made from the pixels here, by the rule:
// left and right per line the first and last x whose colour is not 0, top
// and bottom per column the first and last such y, -1 where there is none.
Bytes sprite_with_tables(std::uint16_t groups, std::uint16_t height, std::uint32_t seed, bool all_clear = false) {
  tools::SpriteShape shape;
  shape.width = groups;
  shape.height = height;
  shape.seed = seed;
  Bytes s = *tools::make_sprite(shape);
  const sprite::SpriteHeader h = sprite::decode_header(s.data());
  const std::uint32_t width = 4u * groups;
  auto at = [&](std::uint32_t x, std::uint32_t y) -> std::uint8_t& {
    return s[h.ZEIGER_AUF_PLANE[x % 4] + y * groups + x / 4];
  };
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::uint32_t mix = (x * 7919u + y * 104729u + seed * 31u) % 11u;
      if (all_clear || mix < 3 || y % 5 == 3 || x % 9 == 4 + seed % 3) at(x, y) = 0;
    }
  auto put = [&](std::uint32_t offset, int value) {
    sprite::set_word_at(s.data() + offset, static_cast<std::uint16_t>(static_cast<std::int16_t>(value)));
  };
  for (std::uint32_t y = 0; y < height; ++y) {
    int first = -1, last = -1;
    for (std::uint32_t x = 0; x < width; ++x)
      if (at(x, y) != 0) {
        if (first < 0) first = static_cast<int>(x);
        last = static_cast<int>(x);
      }
    put(h.ZEIGERL + 2 * y, first);
    put(h.ZEIGERR + 2 * y, last);
  }
  for (std::uint32_t x = 0; x < width; ++x) {
    int first = -1, last = -1;
    for (std::uint32_t y = 0; y < height; ++y)
      if (at(x, y) != 0) {
        if (first < 0) first = static_cast<int>(y);
        last = static_cast<int>(y);
      }
    put(h.ZEIGERO + 2 * x, first);
    put(h.ZEIGERU + 2 * x, last);
  }
  return s;
}

std::vector<Bytes> test_sprites() {
  const tools::SpriteShape max = tools::largest_shape();
  return {sprite_with_tables(1, 1, 1),
          sprite_with_tables(5, 4, 2),
          sprite_with_tables(9, 3, 3),
          sprite_with_tables(16, 16, 4),
          sprite_with_tables(2, 7, 5, true),
          sprite_with_tables(1, 40, 6),
          sprite_with_tables(max.width, max.height, 7)};
}

// spriteview --png of the file into DIR/png, then spritegen of the PNG
// files (NAME-0.png ... in order) into NEW; the bytes of NEW.
Bytes round_trip(const ScratchDir& dir, const std::string& name, std::size_t sprites) {
  std::filesystem::remove_all(dir.file("png"));
  RunResult r = run(dir, "spriteview", {"--png", "png", name + ".LIB"});
  EXPECT_EQ(0, r.exit_code) << r.err;
  std::vector<std::string> params = {"NEW.LIB"};
  for (std::size_t i = 0; i < sprites; ++i) params.push_back("png/" + name + "-" + std::to_string(i) + ".png");
  r = run(dir, "spritegen", params);
  EXPECT_EQ(0, r.exit_code) << r.err;
  EXPECT_EQ("", r.err);
  return sprite_test::read_bytes(dir.file("NEW.LIB"));
}

TEST(SpriteRoundTrip, EverySpriteWhoseTablesFollowThePixelsComesBackByteForByte) {
  ScratchDir dir;
  Bytes library;
  const std::vector<Bytes> sprites = test_sprites();
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    SCOPED_TRACE("sprite " + std::to_string(i));
    sprite_test::write_bytes(dir.file("ONE.LIB"), sprites[i]);
    EXPECT_EQ(sprites[i], round_trip(dir, "ONE", 1));
    library.insert(library.end(), sprites[i].begin(), sprites[i].end());
  }
  sprite_test::write_bytes(dir.file("ALL.LIB"), library);
  EXPECT_EQ(library, round_trip(dir, "ALL", sprites.size()));

  // keldrix's listing of the library made from the pictures assembles back
  // into it.
  RunResult r = run(dir, "keldrix", {"NEW.LIB"});
  ASSERT_EQ(0, r.exit_code);
  sprite_test::write_bytes(dir.file("NEW.TXT"), Bytes(r.out.begin(), r.out.end()));
  r = sprite_test::run_in(
      dir.path, "nasm",
      {"-f", "bin", "-p", std::string(SOURCE_DIR) + "/dumper/masm_prelude.inc", "-o", "NASM.LIB", "NEW.TXT"});
  ASSERT_EQ(0, r.exit_code) << r.err;
  EXPECT_EQ(library, sprite_test::read_bytes(dir.file("NASM.LIB")));
}

TEST(SpriteRoundTrip, TheBundledHeroComesBackWithItsPixelsAndTablesFromThem) {
  ScratchDir dir;
  std::filesystem::copy_file(std::string(SOURCE_DIR) + "/examples/HERO.LIB", dir.file("HERO.LIB"));
  const Bytes made = round_trip(dir, "HERO", 1);
  const Bytes hero = sprite_test::read_bytes(dir.file("HERO.LIB"));
  ASSERT_EQ(hero.size(), made.size());
  // The header and the planes as they were; every pixel is coloured, so
  // each line runs from 0 to 19 and each column from 0 to 3.
  const sprite::SpriteHeader h = sprite::decode_header(hero.data());
  EXPECT_TRUE(std::equal(hero.begin(), hero.begin() + sprite::KOPF, made.begin()));
  EXPECT_TRUE(std::equal(hero.begin() + h.ZEIGER_AUF_PLANE[0], hero.end(), made.begin() + h.ZEIGER_AUF_PLANE[0]));
  for (std::uint32_t y = 0; y < 4; ++y) {
    EXPECT_EQ(0, sprite::word_at(made.data() + h.ZEIGERL + 2 * y));
    EXPECT_EQ(19, sprite::word_at(made.data() + h.ZEIGERR + 2 * y));
  }
  for (std::uint32_t x = 0; x < 20; ++x) {
    EXPECT_EQ(0, sprite::word_at(made.data() + h.ZEIGERO + 2 * x));
    EXPECT_EQ(3, sprite::word_at(made.data() + h.ZEIGERU + 2 * x));
  }
  // Made again from its own pictures, it stays as it is.
  std::filesystem::rename(dir.file("NEW.LIB"), dir.file("AGAIN.LIB"));
  EXPECT_EQ(made, round_trip(dir, "AGAIN", 1));
}

}  // namespace
