// The sprite generator: well-formed sprites of any shape, and the bundled
// example is its output.
#include <gtest/gtest.h>

#include "sprite/sprite_header.h"
#include "tests/sprite/run_support.h"
#include "tools/sprite_maker.h"

namespace {

// Layout checked: a 50-byte header, left and right tables of 2 bytes per row, top and bottom
// tables of 8 bytes per width unit, then four planes of b*h bytes. For 5x4: 50 + 8 + 8 + 40 + 40 +
// 4*20 = 226 bytes.
TEST(SpriteMaker, PacksThePartsBehindTheHeaderWithoutGaps) {
  for (auto [b, h] : {std::pair{0, 0}, {0, 5}, {4, 0}, {5, 4}, {80, 197}}) {
    tools::SpriteShape shape;
    shape.width = static_cast<std::uint16_t>(b);
    shape.height = static_cast<std::uint16_t>(h);
    auto s = tools::make_sprite(shape);
    ASSERT_TRUE(s);
    sprite::SpriteHeader hd = sprite::decode_header(s->data());
    EXPECT_EQ(s->size(), hd.SPRITELENGTH);
    EXPECT_EQ(50, hd.ZEIGERL);
    EXPECT_EQ(hd.ZEIGERL + 2 * h, hd.ZEIGERR);
    EXPECT_EQ(hd.ZEIGERR + 2 * h, hd.ZEIGERO);
    EXPECT_EQ(hd.ZEIGERO + 8 * b, hd.ZEIGERU);
    EXPECT_EQ(hd.ZEIGERU + 8 * b, hd.ZEIGER_AUF_PLANE[0]);
    EXPECT_EQ(hd.ZEIGER_AUF_PLANE[3] + b * h, hd.SPRITELENGTH);
    EXPECT_TRUE(sprite::is_sprite(hd));
  }
}

// 200x200 exceeds a sprite's size, and "5x" and "5x4*" are incomplete specs, so all four are
// refused.
TEST(SpriteMaker, RefusesShapesLargerThanASprite) {
  tools::SpriteShape shape;
  shape.width = 200;
  shape.height = 200;
  EXPECT_FALSE(tools::make_sprite(shape));
  EXPECT_FALSE(tools::parse_shapes({"200x200"}));
  EXPECT_FALSE(tools::parse_shapes({"5x"}));
  EXPECT_FALSE(tools::parse_shapes({"5x4*"}));
}

// The length word is 16 bits, so a sprite holds at most 65535 bytes; the largest shape must come
// close and one more row must overflow it.
TEST(SpriteMaker, LargestShapeFitsAndNothingLargerDoes) {
  tools::SpriteShape m = tools::largest_shape();
  std::uint64_t size = tools::sprite_size(m.width, m.height);
  EXPECT_LE(size, 65535u);
  EXPECT_GT(size, 65000u);
  EXPECT_GT(tools::sprite_size(m.width, m.height + 1), 65535u);
}

// "3x2*3" expands to three shapes and "hero" to one, so four; the repeated copies must differ in
// content.
TEST(SpriteMaker, RepeatedShapesGetTheirOwnContent) {
  auto shapes = tools::parse_shapes({"3x2*3", "hero"});
  ASSERT_TRUE(shapes);
  ASSERT_EQ(4u, shapes->size());
  EXPECT_NE(*tools::make_sprite((*shapes)[0]), *tools::make_sprite((*shapes)[1]));
  EXPECT_TRUE((*shapes)[3].hero);
}

// Every fifth row is checked: pixel x of row y lies in plane x % 4 at byte y*b + x/4. "max:tiles"
// takes the largest shape's width; "hero:tiles" and ":tiles" are refused.
TEST(SpriteMaker, TilesGiveEveryPixelItsKnownColour) {
  auto shapes = tools::parse_shapes({"3x17:tiles*2", "max:tiles"});
  ASSERT_TRUE(shapes);
  ASSERT_EQ(3u, shapes->size());
  EXPECT_EQ(tools::largest_shape().width, (*shapes)[2].width);
  for (const tools::SpriteShape& shape : *shapes) {
    ASSERT_TRUE(shape.tiles);
    auto s = tools::make_sprite(shape);
    sprite::SpriteHeader hd = sprite::decode_header(s->data());
    const std::uint32_t b = hd.BREITE_IN_4ER_GRUPPEN;
    for (std::uint32_t y = 0; y < hd.HOEHE_IN_ZEILEN; y += 5)
      for (std::uint32_t x = 0; x < 4 * b; ++x)
        ASSERT_EQ(tools::tile_colour(x, y), (*s)[hd.ZEIGER_AUF_PLANE[x % 4] + y * b + x / 4]) << x << "," << y;
  }
  EXPECT_EQ(0, tools::tile_colour(16, 32));
  EXPECT_EQ(255, tools::tile_colour(15, 15));
  EXPECT_FALSE(tools::parse_shapes({"hero:tiles"}));
  EXPECT_FALSE(tools::parse_shapes({":tiles"}));
}

// SOURCE_DIR is a macro from the build; the example file must match the generator's output byte
// for byte.
TEST(SpriteMaker, TheBundledExampleIsTheGeneratorsOutput) {
  auto lib = tools::make_library(*tools::parse_shapes({"hero"}));
  ASSERT_TRUE(lib);
  EXPECT_EQ(*lib, sprite_test::read_bytes(std::string(SOURCE_DIR) + "/examples/HERO.LIB"));
}

}  // namespace
