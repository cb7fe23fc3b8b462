// spriteview's parts on their own: the palettes, the pixel layout, the
// nearest terminal colour, the fit to the terminal and the command line.
#include <gtest/gtest.h>

#include <vector>

#include "sprite/palette.h"
#include "sprite/sprite_header.h"
#include "tools/sprite_maker.h"
#include "viewer/options.h"
#include "viewer/spriteview.h"
#include "viewer/sprite_picture.h"
#include "viewer/terminal_picture.h"

namespace {

using sprite::Rgb;

// The cases sample each stretch of the table: the basic colours 0 to 15, greys from black at 16 to
// white at 31, bright hues from 32, darker blues at 104 and 176, and black at 248 to 255.
TEST(VgaPalette, StandardColoursAtTheirPlaces) {
  const sprite::Palette& p = sprite::standard_vga_palette();
  const std::pair<int, Rgb> cases[] = {
      {0, {0, 0, 0}},         {1, {0, 0, 170}},       {6, {170, 85, 0}},    {15, {255, 255, 255}},
      {16, {0, 0, 0}},        {23, {97, 97, 97}},     {31, {255, 255, 255}}, {32, {0, 0, 255}},
      {36, {255, 0, 255}},    {40, {255, 0, 0}},      {44, {255, 255, 0}},  {48, {0, 255, 0}},
      {52, {0, 255, 255}},    {56, {125, 125, 255}},  {104, {0, 0, 113}},   {176, {0, 0, 65}},
      {247, {45, 49, 65}},    {248, {0, 0, 0}},       {255, {0, 0, 0}},
  };
  for (const auto& [index, rgb] : cases) EXPECT_EQ(rgb, p[index]) << index;
}

TEST(VgaPalette, DacBytesAreTakenOrRefused) {
  std::vector<std::uint8_t> dac(768);
  // 768 bytes are three per colour for 256 colours, and i % 64 keeps each one in 0 to 63. The
  // first colour, 0, 1, 2, becomes 0, 4, 8.
  for (std::size_t i = 0; i < dac.size(); ++i) dac[i] = static_cast<std::uint8_t>(i % 64);
  sprite::PaletteResult good = sprite::palette_from_dac(dac.data(), dac.size());
  ASSERT_EQ("", good.error);
  EXPECT_EQ((Rgb{0, 4, 8}), good.palette[0]);
  EXPECT_EQ(sprite::dac_to_8bit(63), 255);
  EXPECT_EQ(sprite::dac_to_8bit(42), 170);

  // One byte short is refused, and so is a single byte of 64.
  EXPECT_NE("", sprite::palette_from_dac(dac.data(), 767).error);
  dac[700] = 64;
  EXPECT_NE(std::string::npos, sprite::palette_from_dac(dac.data(), dac.size()).error.find("0 to 63"));
}

TEST(SpritePicture, PlaneByteOfEveryPixelAndNothingOutside) {
  // B = 2, H = 3: pixel (x, y) is byte y * 2 + x / 4 of plane x % 4.
  std::vector<std::uint8_t> sprite(50 + 24, 0);
  sprite::SpriteHeader h;
  h.BREITE_IN_4ER_GRUPPEN = 2;
  h.HOEHE_IN_ZEILEN = 3;
  h.SPRITELENGTH = static_cast<std::uint16_t>(sprite.size());
  // The planes start at 50, 56, 62 and 68 and hold 2 x 3 bytes each, filling the 74 bytes exactly.
  // Each byte holds its own offset, so pixel_at returns where it read.
  for (int p = 0; p < 4; ++p) h.ZEIGER_AUF_PLANE[p] = static_cast<std::uint16_t>(50 + 6 * p);
  for (std::size_t i = 50; i < sprite.size(); ++i) sprite[i] = static_cast<std::uint8_t>(i);
  viewer::SpritePicture pic = viewer::picture_of(sprite.data(), h);
  EXPECT_EQ(8u, pic.width);
  EXPECT_EQ(50 + 0 * 6 + 0, viewer::pixel_at(pic, 0, 0));
  EXPECT_EQ(50 + 1 * 6 + 0, viewer::pixel_at(pic, 1, 0));
  EXPECT_EQ(50 + 3 * 6 + 1, viewer::pixel_at(pic, 7, 0));
  EXPECT_EQ(50 + 2 * 6 + 2 * 2 + 1, viewer::pixel_at(pic, 6, 2));
  EXPECT_FALSE(viewer::header_is_damaged(h));
  // Plane 3 moved so that its last line lies behind the sprite's end.
  h.ZEIGER_AUF_PLANE[3] = static_cast<std::uint16_t>(sprite.size() - 4);
  pic = viewer::picture_of(sprite.data(), h);
  EXPECT_EQ(sprite[sprite.size() - 4], viewer::pixel_at(pic, 3, 0));
  EXPECT_EQ(viewer::MISSING, viewer::pixel_at(pic, 3, 2));
  EXPECT_EQ(viewer::MISSING, viewer::pixel_at(pic, 7, 2));
  // One pixel more than the sprite's bytes behind the header can hold.
  h.HOEHE_IN_ZEILEN = 4;
  EXPECT_TRUE(viewer::header_is_damaged(h));
  h.BREITE_IN_4ER_GRUPPEN = 65535;
  h.HOEHE_IN_ZEILEN = 65535;
  // 4 x 65535 x 65535 plane bytes exceed 2^32, so this case shows the damage found where a 32-bit
  // count could not hold it.
  EXPECT_TRUE(viewer::header_is_damaged(h));
}

TEST(TerminalPicture, NearestColourOfTheCubeAndTheGreys) {
  // Indices 16 to 231 form the 6 x 6 x 6 cube with levels 0, 95, 135, 175, 215, 255, and 232 to
  // 255 are greys from 8 in steps of 10. (95, 135, 175) is step (1, 2, 3), giving 16 + 36 + 12 + 3
  // = 67.
  const std::pair<Rgb, int> cases[] = {
      {{0, 0, 0}, 16},       {{255, 255, 255}, 231}, {{255, 0, 0}, 196},  {{0, 0, 255}, 21},
      {{0, 255, 0}, 46},     {{8, 8, 8}, 232},       {{128, 128, 128}, 244}, {{95, 135, 175}, 67},
  };
  for (const auto& [rgb, index] : cases) EXPECT_EQ(index, viewer::nearest_indexed_colour(rgb));
}

TEST(TerminalPicture, WidePicturesShrinkByAWholeFactor) {
  struct Case {
    std::uint32_t width, scale;
    int columns;
    std::uint32_t up, down;
  };
  // 81 columns need down 2, and 401 need down 6 because 401 / 5 still exceeds 80. An enlargement
  // that overflows, 20 x 5 = 100, falls back to up 1, not 4.
  const Case cases[] = {
      {80, 1, 80, 1, 1}, {81, 1, 80, 1, 2}, {20, 3, 80, 3, 1}, {20, 5, 80, 1, 1}, {400, 1, 80, 1, 5}, {401, 2, 80, 1, 6},
  };
  for (const Case& c : cases) {
    viewer::PictureScale s = viewer::fit_to_columns(c.width, c.scale, c.columns);
    EXPECT_EQ(c.up, s.up) << c.width << " " << c.scale;
    EXPECT_EQ(c.down, s.down) << c.width << " " << c.scale;
  }
}

TEST(SpriteviewOptions, GoodCommandLines) {
  struct Case {
    std::vector<const char*> args;
    std::string file, png_dir, palette;
    std::uint32_t scale;
  };
  // Options may come before or after the file, as "--name value" or "--name=value". "--" makes
  // "-F.LIB" the file, a lone "-" is a file, and scale defaults to 1.
  const Case cases[] = {
      {{"F.LIB"}, "F.LIB", "", "", 1},
      {{"--png", "out", "F.LIB"}, "F.LIB", "out", "", 1},
      {{"F.LIB", "--png=out", "--scale", "16"}, "F.LIB", "out", "", 16},
      {{"--scale=3", "--palette", "p.pal", "--", "-F.LIB"}, "-F.LIB", "", "p.pal", 3},
      {{"-"}, "-", "", "", 1},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv = {"spriteview"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    viewer::ParsedOptions p = viewer::parse_options(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ("", p.error) << c.file;
    EXPECT_EQ(c.file, p.options.file);
    EXPECT_EQ(c.png_dir, p.options.png_dir);
    EXPECT_EQ(!c.png_dir.empty(), p.options.png);
    EXPECT_EQ(c.palette, p.options.palette_file);
    EXPECT_EQ(c.scale, p.options.scale);
  }
}

TEST(SpriteviewOptions, BadCommandLinesAreRefused) {
  // "--scale" needs all digits within 1 to 16; an empty "=value" counts as missing, and an unknown
  // option is named without its "=value".
  const std::pair<std::vector<const char*>, std::string> cases[] = {
      {{}, "no sprite file given"},
      {{"A.LIB", "B.LIB"}, "one sprite file at a time"},
      {{"--scale", "0", "F.LIB"}, "--scale takes a whole number from 1 to 16, not \"0\""},
      {{"--scale", "17", "F.LIB"}, "--scale takes a whole number from 1 to 16, not \"17\""},
      {{"--scale=2x", "F.LIB"}, "--scale takes a whole number from 1 to 16, not \"2x\""},
      {{"--scale=", "F.LIB"}, "--scale takes a whole number from 1 to 16, not \"\""},
      {{"--scale", "-1", "F.LIB"}, "--scale takes a whole number from 1 to 16, not \"-1\""},
      {{"F.LIB", "--scale"}, "--scale needs a value"},
      {{"--png=", "F.LIB"}, "--png needs a directory"},
      {{"--palette=", "F.LIB"}, "--palette needs a file"},
      {{"-x", "F.LIB"}, "unknown option -x"},
      {{"--colour=no", "F.LIB"}, "unknown option --colour"},
  };
  for (const auto& [args, error] : cases) {
    std::vector<const char*> argv = {"spriteview"};
    argv.insert(argv.end(), args.begin(), args.end());
    EXPECT_EQ(error, viewer::parse_options(static_cast<int>(argv.size()), argv.data()).error);
  }
}

TEST(Spriteview, PictureNamesFromTheFileName) {
  // The last path part, up to its last dot, is kept; a backslash is no separator, and an empty
  // result becomes sprite.
  const std::pair<std::string, std::string> cases[] = {
      {"HERO.LIB", "HERO"}, {"dir/walk.cycle.lib", "walk.cycle"}, {"a\\b.COD", "a\\b"}, {"NOEXT", "NOEXT"},
      {".LIB", "sprite"},   {"dir/", "sprite"},
  };
  for (const auto& [file, name] : cases) EXPECT_EQ(name, viewer::picture_name(file));
}

}  // namespace
