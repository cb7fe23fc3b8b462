// spriteview on a terminal: the program runs in a pseudo-terminal and the
// screen is read back through libvterm, cell by cell: the half block, its
// foreground (upper pixel) and background (lower pixel), in truecolor and
// in 256 colours; transparent pixels keep the terminal's own background.
#include <gtest/gtest.h>

#include <functional>

#include "sprite/palette.h"
#include "tests/sprite/run_support.h"
#include "tests/support/pty_session.h"
#include "tools/sprite_maker.h"
#include "viewer/terminal_picture.h"

using namespace testsupport;

namespace {

using sprite_test::Bytes;
using sprite_test::ScratchDir;

const std::string kView = sprite_test::bin("spriteview");

Bytes library(const std::vector<std::string>& shapes) { return *tools::make_library(*tools::parse_shapes(shapes)); }

// Sets pixel (x, y) of the sprite at the start of bytes.
void set_pixel(Bytes& sprite, int x, int y, std::uint8_t colour) {
  const int plane = sprite[2 * (x % 4)] | sprite[2 * (x % 4) + 1] << 8;
  const int groups = sprite[8] | sprite[9] << 8;
  sprite[static_cast<std::size_t>(plane + y * groups + x / 4)] = colour;
}

int tiles(int x, int y) { return tools::tile_colour(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)); }

enum class Depth { truecolor, indexed };

PtyColour expected_colour(int colour, Depth depth) {
  PtyColour c;
  if (colour == 0) return c;  // the terminal's own
  const sprite::Rgb rgb =
      colour < 0 ? viewer::MISSING_MARKER : sprite::standard_vga_palette()[static_cast<std::size_t>(colour)];
  if (depth == Depth::truecolor) {
    c.kind = PtyColour::kRgb;
    c.r = rgb.r;
    c.g = rgb.g;
    c.b = rgb.b;
  } else {
    c.kind = PtyColour::kIndexed;
    c.index = viewer::nearest_indexed_colour(rgb);
  }
  return c;
}

// Checks the cells of a picture of width x height shown pixels whose first
// text line is `line`; colour(x, y) gives each shown pixel.
void expect_picture(const PtySession& s, int line, int width, int height, Depth depth,
                    const std::function<int(int, int)>& colour) {
  int wrong = 0;
  for (int row = 0; 2 * row < height; ++row) {
    for (int x = 0; x < width; ++x) {
      const int upper = colour(x, 2 * row);
      const int lower = 2 * row + 1 < height ? colour(x, 2 * row + 1) : 0;
      const int col = x + 1, at = line + row;
      std::string text = pty_cell_text(s, col, at);
      PtyColour fg = pty_cell_foreground(s, col, at), bg = pty_cell_background(s, col, at);
      bool ok;
      if (upper == 0 && lower == 0) {
        ok = (text.empty() || text == " ") && bg == PtyColour{};
      } else if (upper == 0) {
        ok = text == "\u2584" && fg == expected_colour(lower, depth) && bg == PtyColour{};
      } else {
        ok = text == "\u2580" && fg == expected_colour(upper, depth) && bg == expected_colour(lower, depth);
      }
      if (!ok && wrong++ < 5)
        ADD_FAILURE() << "cell " << col << "," << at << " '" << text << "' upper " << upper << " lower " << lower
                      << " fg kind " << fg.kind << " idx " << fg.index << " rgb " << fg.r << "," << fg.g << ","
                      << fg.b << " bg kind " << bg.kind << " idx " << bg.index << " rgb " << bg.r << "," << bg.g
                      << "," << bg.b;
    }
  }
  EXPECT_EQ(0, wrong);
}

std::vector<std::string> env_for(Depth depth) {
  return {depth == Depth::truecolor ? "COLORTERM=truecolor" : "COLORTERM="};
}

TEST(SpriteviewTerminal, TilesInTruecolorAndIn256Colours) {
  for (Depth depth : {Depth::truecolor, Depth::indexed}) {
    SCOPED_TRACE(depth == Depth::truecolor ? "truecolor" : "256 colours");
    ScratchDir dir;
    // 16 x 16 tiles, then 4 x 3 with transparent pixels above, below and
    // on both halves of a cell; its last line has no lower pixel.
    Bytes small = library({"1x3:tiles"});
    set_pixel(small, 1, 1, 0);
    set_pixel(small, 2, 0, 0);
    set_pixel(small, 3, 0, 0);
    set_pixel(small, 3, 1, 0);
    Bytes content = library({"4x16:tiles"});
    content.insert(content.end(), small.begin(), small.end());
    sprite_test::write_bytes(dir.file("T.LIB"), content);
    PtySession s;
    ASSERT_TRUE(pty_start(s, {.program = kView, .args = {"T.LIB"}, .cwd = dir.path, .env = env_for(depth), .rows = 30}));
    ASSERT_TRUE(pty_wait_exit(s)) << pty_screen_text(s);
    EXPECT_EQ(0, pty_exit_code(s));
    EXPECT_EQ("T sprite 0: 16 x 16 pixels", pty_row(s, 1)) << pty_screen_text(s);
    expect_picture(s, 2, 16, 16, depth, tiles);
    EXPECT_EQ("T sprite 1: 4 x 3 pixels", pty_row(s, 10)) << pty_screen_text(s);
    expect_picture(s, 11, 4, 3, depth, [](int x, int y) {
      if ((x == 1 && y == 1) || (x == 2 && y == 0) || (x == 3 && y < 2)) return 0;
      return tiles(x, y);
    });
    // The colours end with each line: the rest of the line and the prompt
    // after the program keep the terminal's own.
    EXPECT_EQ(PtyColour{}, pty_cell_background(s, 17, 2));
    EXPECT_EQ(PtyColour{}, pty_cell_background(s, 1, 13));
    EXPECT_EQ("", pty_terminal_oddities(s));
  }
}

TEST(SpriteviewTerminal, WideSpritesShrinkToTheTerminalAndMissingPixelsShow) {
  ScratchDir dir;
  Bytes wide = library({"30x4:tiles"});  // 120 pixels on 70 columns: every second
  Bytes outside = library({"2x2:tiles"});
  const std::uint16_t length = static_cast<std::uint16_t>(outside.size());
  outside[6] = static_cast<std::uint8_t>((length - 1) & 0xFF);  // plane 3: one byte left inside
  outside[7] = static_cast<std::uint8_t>((length - 1) >> 8);
  const std::uint8_t last = outside.back();
  wide.insert(wide.end(), outside.begin(), outside.end());
  sprite_test::write_bytes(dir.file("W.LIB"), wide);
  PtySession s;
  ASSERT_TRUE(pty_start(s, {.program = kView,
                            .args = {"--scale", "2", "W.LIB"},
                            .cwd = dir.path,
                            .env = env_for(Depth::truecolor),
                            .rows = 30,
                            .cols = 70}));
  ASSERT_TRUE(pty_wait_exit(s)) << pty_screen_text(s);
  EXPECT_EQ("W sprite 0: 120 x 4 pixels (shown at 1/2 to fit the terminal)", pty_row(s, 1)) << pty_screen_text(s);
  expect_picture(s, 2, 60, 2, Depth::truecolor, [](int x, int y) { return tiles(2 * x, 2 * y); });
  // The second sprite fits twice enlarged: 16 x 4 shown pixels.
  EXPECT_EQ("W sprite 1: 8 x 2 pixels", pty_row(s, 3)) << pty_screen_text(s);
  expect_picture(s, 4, 16, 4, Depth::truecolor, [&](int x, int y) {
    const int px = x / 2, py = y / 2;
    if (px % 4 != 3) return tiles(px, py);
    return py * 2 + px / 4 == 0 ? static_cast<int>(last) : -1;  // plane 3 byte 0 inside, the rest missing
  });
}

// Under a locale that is not UTF-8 no half block can be written: each
// pixel line is a text line of blanks in the pixels' colours.
TEST(SpriteviewTerminal, WithoutUtf8OnePixelLinePerTextLine) {
  ScratchDir dir;
  sprite_test::write_bytes(dir.file("T.COD"), library({"1x3:tiles"}));
  PtySession s;
  ASSERT_TRUE(pty_start(s, {.program = kView,
                            .args = {"T.COD"},
                            .cwd = dir.path,
                            .env = {"LANG=C", "LC_ALL=C", "COLORTERM=truecolor"}}));
  ASSERT_TRUE(pty_wait_exit(s)) << pty_screen_text(s);
  EXPECT_EQ("T sprite 0: 4 x 3 pixels", pty_row(s, 1));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      const std::string text = pty_cell_text(s, x + 1, y + 2);
      EXPECT_TRUE(text.empty() || text == " ") << x << "," << y;
      EXPECT_EQ(expected_colour(tiles(x, y), Depth::truecolor), pty_cell_background(s, x + 1, y + 2)) << x << "," << y;
    }
  EXPECT_EQ(std::string::npos, s.raw.find("\xe2"));
}

TEST(SpriteviewTerminal, WithoutColoursOnlyHeadingsAndTheHint) {
  for (const char* term : {"TERM=dumb", "TERM="}) {
    SCOPED_TRACE(term);
    ScratchDir dir;
    sprite_test::write_bytes(dir.file("T.COD"), library({"4x16:tiles"}));
    PtySession s;
    ASSERT_TRUE(pty_start(s, {.program = kView, .args = {"T.COD"}, .cwd = dir.path, .env = {term}}));
    ASSERT_TRUE(pty_wait_exit(s)) << pty_screen_text(s);
    EXPECT_EQ("T sprite 0: 16 x 16 pixels", pty_row(s, 1));
    EXPECT_EQ("Not a colour terminal: use --png DIR to get the pictures as PNG files.", pty_row(s, 2));
    EXPECT_EQ("", pty_row(s, 3));
    EXPECT_EQ(std::string::npos, s.raw.find('\x1b'));
  }
}

TEST(SpriteviewTerminal, DamagedHeaderLineAfterItsHeading) {
  ScratchDir dir;
  Bytes giant = library({"1x1"});
  giant[8] = giant[9] = 0xFF;
  sprite_test::write_bytes(dir.file("D.COD"), giant);
  PtySession s;
  ASSERT_TRUE(pty_start(s, {.program = kView, .args = {"D.COD"}, .cwd = dir.path, .cols = 100}));
  ASSERT_TRUE(pty_wait_exit(s)) << pty_screen_text(s);
  EXPECT_EQ(5, pty_exit_code(s));
  EXPECT_EQ("D sprite 0: 262140 x 1 pixels", pty_row(s, 1));
  EXPECT_EQ("spriteview: D sprite 0: damaged header: 262140 x 1 pixels do not fit in its 74 bytes", pty_row(s, 2));
}

}  // namespace
