// The parts of spritegen's pictures on their own: a picture's sprite (the
// boundary tables from the pixels, the width filled up), the size limit,
// and the colour numbers of a palette's colours.
#include <gtest/gtest.h>

#include <vector>

#include "sprite/palette.h"
#include "sprite/sprite_header.h"
#include "tools/colour_numbers.h"
#include "tools/picture_sprite.h"
#include "tools/sprite_maker.h"

namespace {

std::int16_t entry(const tools::Bytes& s, std::uint32_t at) {
  return static_cast<std::int16_t>(sprite::word_at(s.data() + at));
}

TEST(PictureSprite, TablesComeFromThePixelsAndTheWidthIsFilledUp) {
  // 6 x 4 pixels (two groups, the last two columns filled with colour 0);
  // line 2 and column 3 hold no colour but 0.
  tools::Picture picture{6, 4,
                         {
                             0, 7, 0, 0, 9, 0,     //
                             5, 0, 0, 0, 0, 0,     //
                             0, 0, 0, 0, 0, 0,     //
                             0, 0, 255, 0, 0, 16,  //
                         }};
  const tools::Bytes s = tools::sprite_of_picture(picture);
  const sprite::SpriteHeader h = sprite::decode_header(s.data());
  EXPECT_EQ(2, h.BREITE_IN_4ER_GRUPPEN);
  EXPECT_EQ(4, h.HOEHE_IN_ZEILEN);
  EXPECT_EQ(s.size(), h.SPRITELENGTH);
  EXPECT_EQ(tools::sprite_size(2, 4), s.size());
  EXPECT_EQ(0, h.MODUS);
  EXPECT_EQ(1, h.VERSION);
  EXPECT_TRUE(sprite::is_sprite(h));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(1 << i, h.TRANSLATE[i]);
  for (std::uint16_t word : h.DUMMY) EXPECT_EQ(0, word);
  // The parts in the listing's order, as every shape of the generator has them.
  const tools::SpriteLayout l = tools::layout_of(2, 4);
  EXPECT_EQ(l.left, h.ZEIGERL);
  EXPECT_EQ(l.right, h.ZEIGERR);
  EXPECT_EQ(l.top, h.ZEIGERO);
  EXPECT_EQ(l.bottom, h.ZEIGERU);
  for (int p = 0; p < 4; ++p) EXPECT_EQ(l.planes[p], h.ZEIGER_AUF_PLANE[p]);

  const std::int16_t left[] = {1, 0, -1, 2}, right[] = {4, 0, -1, 5};
  const std::int16_t top[] = {1, 0, 3, -1, 0, 3, -1, -1}, bottom[] = {1, 0, 3, -1, 0, 3, -1, -1};
  for (std::uint32_t y = 0; y < 4; ++y) {
    EXPECT_EQ(left[y], entry(s, h.ZEIGERL + 2 * y)) << "line " << y;
    EXPECT_EQ(right[y], entry(s, h.ZEIGERR + 2 * y)) << "line " << y;
  }
  for (std::uint32_t x = 0; x < 8; ++x) {
    EXPECT_EQ(top[x], entry(s, h.ZEIGERO + 2 * x)) << "column " << x;
    EXPECT_EQ(bottom[x], entry(s, h.ZEIGERU + 2 * x)) << "column " << x;
  }
  // Pixel (x, y) is byte y * B + x / 4 of plane x % 4.
  for (std::uint32_t y = 0; y < 4; ++y)
    for (std::uint32_t x = 0; x < 8; ++x)
      EXPECT_EQ(x < 6 ? picture.colours[y * 6 + x] : 0, s[h.ZEIGER_AUF_PLANE[x % 4] + y * 2 + x / 4]) << x << "," << y;
}

TEST(PictureSprite, AColumnAndALineOfOnePixelEach) {
  tools::Picture picture{1, 3, {0, 4, 4}};
  const tools::Bytes s = tools::sprite_of_picture(picture);
  const sprite::SpriteHeader h = sprite::decode_header(s.data());
  EXPECT_EQ(-1, entry(s, h.ZEIGERL));
  EXPECT_EQ(0, entry(s, h.ZEIGERL + 2));
  EXPECT_EQ(0, entry(s, h.ZEIGERR + 4));
  EXPECT_EQ(1, entry(s, h.ZEIGERO));
  EXPECT_EQ(2, entry(s, h.ZEIGERU));
  for (std::uint32_t x = 1; x < 4; ++x) EXPECT_EQ(-1, entry(s, h.ZEIGERO + 2 * x));
}

TEST(PictureSprite, TheLimitIs65535BytesAndOnePixel) {
  struct Case {
    std::uint32_t width, height;
    bool fits;
  };
  // The widest sprite has one line (50 + 4 + 20B bytes), the highest one
  // group (50 + 16 + 8H).
  const Case cases[] = {{13096, 1, true}, {13097, 1, false}, {4, 8183, true}, {4, 8184, false}, {1, 8183, true},
                        {1, 1, true},     {0, 1, false},     {1, 0, false},   {255, 255, false}, {128, 100, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.fits, tools::picture_fits(c.width, c.height)) << c.width << " x " << c.height;
    if (c.width > 0) {
      EXPECT_EQ(tools::sprite_size((c.width + 3) / 4, c.height), tools::picture_sprite_size(c.width, c.height));
    }
  }
  EXPECT_EQ(65534u, tools::picture_sprite_size(13096, 1));
  // The largest sides a PNG file may claim do not overflow.
  const std::uint64_t side = tools::PICTURE_SIDE_MAX, groups = (side + 3) / 4;
  EXPECT_EQ(50 + 4 * side + 16 * groups + 4 * groups * side,
            tools::picture_sprite_size(tools::PICTURE_SIDE_MAX, tools::PICTURE_SIDE_MAX));
  EXPECT_FALSE(tools::picture_fits(tools::PICTURE_SIDE_MAX, tools::PICTURE_SIDE_MAX));
}

TEST(ColourNumbers, EachColourItsLowestNumberBut0) {
  const sprite::Palette& vga = sprite::standard_vga_palette();
  const tools::ColourNumbers table = tools::colour_numbers(vga);
  for (int n = 0; n < 256; ++n) {
    int lowest = -1;
    for (int k = 1; k < 256 && lowest < 0; ++k)
      if (vga[k] == vga[n]) lowest = k;
    EXPECT_EQ(lowest < 0 ? 0 : lowest, tools::colour_number(table, vga[n])) << n;
  }
  // Black stands at 0, 16 and 248 to 255; white at 15 and 31.
  EXPECT_EQ(16, tools::colour_number(table, {0, 0, 0}));
  EXPECT_EQ(15, tools::colour_number(table, {255, 255, 255}));
  EXPECT_EQ(8, tools::colour_number(table, {85, 85, 85}));
  EXPECT_EQ(-1, tools::colour_number(table, {1, 2, 3}));
  EXPECT_EQ(-1, tools::colour_number(table, {255, 255, 254}));

  // A colour at 0 alone is 0; one at 0 and at 200 is 200.
  sprite::Palette mine{};
  for (int n = 0; n < 256; ++n) mine[n] = {static_cast<std::uint8_t>(n), 1, 2};
  mine[0] = {255, 0, 255};
  const tools::ColourNumbers own = tools::colour_numbers(mine);
  EXPECT_EQ(0, tools::colour_number(own, {255, 0, 255}));
  EXPECT_EQ(77, tools::colour_number(own, {77, 1, 2}));
  mine[200] = {255, 0, 255};
  EXPECT_EQ(200, tools::colour_number(tools::colour_numbers(mine), {255, 0, 255}));
}

}  // namespace
