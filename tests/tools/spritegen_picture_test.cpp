// spritegen on PNG files, run as built: a table of small pictures of every
// kind into the sprites they must give, and the pictures and command lines
// it must refuse without writing anything.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>

#include "sprite/palette.h"
#include "tests/sprite/run_support.h"
#include "tests/tools/test_png.h"
#include "tools/picture_sprite.h"
#include "tools/sprite_maker.h"

namespace {

using sprite_test::RunResult;
using sprite_test::ScratchDir;
using tools_test::Bytes;
using tools_test::TestPng;
using Samples = std::vector<std::uint16_t>;  // one pixel's samples

// Path of the built spritegen binary. It is both what each test runs and the prefix every expected
// error line starts with, as in kGen + ": P.png: ".
const std::string kGen = sprite_test::bin("spritegen");

// Runs spritegen inside the scratch directory, so relative names such as OUT.COD, P.png and
// mine.pal resolve there. Options default to none; only the failed-write test passes a file size
// limit.
RunResult spritegen(const ScratchDir& dir, const std::vector<std::string>& params,
                    const sprite_test::RunOptions& options = {}) {
  return sprite_test::run_in(dir.path, kGen, params, options);
}

// The palette that cases without own_palette expect spritegen to match colours against.
const sprite::Palette& vga() { return sprite::standard_vga_palette(); }

// The samples of colour number n of the standard palette, 8 or 16 bits.
Samples rgb_of(int n, bool wide = false) {
  const sprite::Rgb c = vga()[static_cast<std::size_t>(n)];
  const std::uint16_t scale = wide ? 257 : 1;
  return {static_cast<std::uint16_t>(c.r * scale), static_cast<std::uint16_t>(c.g * scale),
          static_cast<std::uint16_t>(c.b * scale)};
}

// Formats an 8-bit colour as "#rrggbb" in lowercase, for example 250, 1, 2 as "#fa0102". The
// buffer holds exactly '#', six digits and the terminator.
std::string hex(sprite::Rgb c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

// The sprite spritegen must make of these colour numbers.
Bytes sprite_of(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> colours) {
  // Expected bytes come from tools::sprite_of_picture, whose layout picture_sprite_test checks.
  // These cases therefore test only how spritegen turns PNG pixels into colour numbers.
  return tools::sprite_of_picture(tools::Picture{width, height, std::move(colours)});
}

// A picture of the given kind whose pixel (x, y) has samples(x, y).
TestPng picture(std::uint32_t width, std::uint32_t height, int colour_type, int bit_depth,
                const std::function<Samples(std::uint32_t, std::uint32_t)>& samples) {
  // Sample counts come from whatever samples() returns, so the callback must give as many samples
  // per pixel as the colour type needs: 1 for an index or grey, 2 for grey with alpha, 3 for RGB,
  // 4 for RGBA.
  TestPng p;
  p.width = width;
  p.height = height;
  p.colour_type = colour_type;
  p.bit_depth = bit_depth;
  // Pixels are appended row by row, left to right, with each pixel's samples kept together, which
  // is the order TestPng's samples are read in.
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x)
      for (std::uint16_t v : samples(x, y)) p.samples.push_back(v);
  return p;
}

// Entry i is (i, 9, 9). The indexed cases expect the indices unchanged, so these colours never
// matter; only the number of entries does.
std::vector<std::array<std::uint8_t, 3>> grey_palette(int entries) {
  std::vector<std::array<std::uint8_t, 3>> palette;
  for (int i = 0; i < entries; ++i) palette.push_back({static_cast<std::uint8_t>(i), 9, 9});
  return palette;
}

// A 768-byte palette file: colour n is DAC (n % 64, n / 64, 5), colour 0
// DAC (63, 0, 63) as well as colour 255.
Bytes palette_file() {
  // DAC values stay in 0..63: n % 64 for red, n / 64 (0 to 3) for green, 5 for blue.
  Bytes dac(768);
  for (int n = 0; n < 256; ++n) {
    dac[3 * n] = static_cast<std::uint8_t>(n % 64);
    dac[3 * n + 1] = static_cast<std::uint8_t>(n / 64);
    dac[3 * n + 2] = 5;
  }
  // Colours 0 and 255 are made equal, so the RGB colour of entry 0 is also found at 255. Since the
  // lowest number above 0 wins, the "--palette" case expects 255 for it.
  dac[0] = dac[765] = 63;
  dac[1] = dac[766] = 0;
  dac[2] = dac[767] = 63;
  return dac;
}

// A case expects success when error is empty; otherwise sprite stays empty and no output file may
// appear. own_palette makes the run pass "--palette mine.pal".
struct Case {
  const char* what;
  Bytes png;
  Bytes sprite;       // what spritegen must write
  std::string error;  // or its message after "spritegen: P.png: "
  bool own_palette = false;
};

std::vector<Case> cases() {
  std::vector<Case> c;
  // Indexed: the indices as they stand, whatever the palette holds, at
  // every bit depth; a width that is no multiple of 4.
  {
    // The index is (x * 60 + y * 77) % 256. For example x = 3, y = 1 gives 257 % 256 = 1, the
    // ninth expected number.
    TestPng p = picture(5, 3, PNG_COLOR_TYPE_PALETTE, 8, [](std::uint32_t x, std::uint32_t y) {
      return Samples{static_cast<std::uint16_t>((x * 60 + y * 77) % 256)};
    });
    p.palette = grey_palette(256);
    c.push_back({"indexed, 8 bits", encode_png(p),
                 sprite_of(5, 3, {0, 60, 120, 180, 240, 77, 137, 197, 1, 61, 154, 214, 18, 78, 138}), ""});
  }
  {
    // A palette of 7 entries at 4 bits, and 1 bit with 2 entries.
    TestPng p = picture(7, 2, PNG_COLOR_TYPE_PALETTE, 4, [](std::uint32_t x, std::uint32_t y) {
      // Indices 0 to 6 fit the 7-entry palette. At 4 bits, two pixels share a byte, and a row of 7
      // ends on half a byte.
      return Samples{static_cast<std::uint16_t>((x + y) % 7)};
    });
    p.palette = grey_palette(7);
    c.push_back(
        {"indexed, 4 bits, 7 colours", encode_png(p), sprite_of(7, 2, {0, 1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6, 0}), ""});
    // At 1 bit, 9 pixels need two bytes per row. Pixels where x % 3 == 0 take index 1, the rest
    // index 0.
    TestPng q = picture(9, 1, PNG_COLOR_TYPE_PALETTE, 1,
                        [](std::uint32_t x, std::uint32_t) { return Samples{static_cast<std::uint16_t>(x % 3 == 0)}; });
    q.palette = grey_palette(2);
    c.push_back({"indexed, 1 bit", encode_png(q), sprite_of(9, 1, {1, 0, 0, 1, 0, 0, 1, 0, 0}), ""});
  }
  {
    // tRNS: index 3 fully transparent (colour 0), index 5 half (kept).
    TestPng p = picture(6, 1, PNG_COLOR_TYPE_PALETTE, 8,
                        [](std::uint32_t x, std::uint32_t) { return Samples{static_cast<std::uint16_t>(x + 1)}; });
    // A 16-entry palette with tRNS entries for indices 0 to 5 only; index 6 has no entry.
    p.palette = grey_palette(16);
    // Pixels carry indices 1 to 6. Index 3 (alpha 0) must become 0, while index 5 (alpha 128)
    // keeps its number as it stands.
    p.index_alpha = {255, 255, 255, 0, 255, 128};
    c.push_back({"indexed with tRNS", encode_png(p), sprite_of(6, 1, {1, 2, 0, 4, 5, 6}), ""});
  }
  // RGB and RGBA: colours of the palette; black is 16 and white 15 (the
  // lowest numbers but 0), alpha 0 is colour 0 whatever its colour.
  const std::vector<std::uint8_t> rgb_numbers = {16, 15, 40, 100, 7, 8, 31, 0, 255, 52, 1, 200};
  // Most numbers come back unchanged. The white of 31 becomes 15, and the blacks of 0 and 255
  // become 16, the lowest numbers above 0 that share those colours.
  const std::vector<std::uint8_t> rgb_expect = {16, 15, 40, 100, 7, 8, 15, 16, 16, 52, 1, 200};
  c.push_back({"RGB, 8 bits",
               encode_png(picture(6, 2, PNG_COLOR_TYPE_RGB, 8,
                                  [&](std::uint32_t x, std::uint32_t y) { return rgb_of(rgb_numbers[y * 6 + x]); })),
               sprite_of(6, 2, rgb_expect), ""});
  // The same colours widened to 16 bits must give the same numbers.
  c.push_back(
      {"RGB, 16 bits",
       encode_png(picture(6, 2, PNG_COLOR_TYPE_RGB, 16,
                          [&](std::uint32_t x, std::uint32_t y) { return rgb_of(rgb_numbers[y * 6 + x], true); })),
       sprite_of(6, 2, rgb_expect), ""});
  c.push_back({"RGBA with transparency",
               encode_png(picture(3, 2, PNG_COLOR_TYPE_RGB_ALPHA, 8,
                                  [](std::uint32_t x, std::uint32_t y) {
                                    // Pixels where x + y is odd have alpha 0 and the colour 1, 2,
                                    // 3, which is not in the palette. They must still become 0,
                                    // since a fully transparent pixel's colour is ignored.
                                    if ((x + y) % 2) return Samples{1, 2, 3, 0};
                                    // Opaque pixels take colour 60 + x: (0, 0) gives 60, (2, 0)
                                    // gives 62 and (1, 1) gives 61.
                                    Samples s = rgb_of(60 + x);
                                    s.push_back(255);
                                    return s;
                                  })),
               sprite_of(3, 2, {60, 0, 62, 0, 61, 0}), ""});
  {
    TestPng p =
        picture(4, 1, PNG_COLOR_TYPE_RGB, 8, [](std::uint32_t x, std::uint32_t) { return rgb_of(x == 2 ? 12 : 44); });
    // The tRNS colour equals standard colour 44, so every pixel but x == 2 must become 0, and
    // pixel 2 keeps 12.
    p.transparent_colour = std::array<std::uint16_t, 3>{rgb_of(44)[0], rgb_of(44)[1], rgb_of(44)[2]};
    c.push_back({"RGB with a tRNS colour", encode_png(p), sprite_of(4, 1, {0, 0, 12, 0}), ""});
  }
  // Grey: the greys of the palette, at 8 and 2 bits (0, 85, 170, 255), and
  // grey with alpha at 16 bits.
  c.push_back({"grey, 8 bits",
               encode_png(picture(5, 1, PNG_COLOR_TYPE_GRAY, 8,
                                  [](std::uint32_t x, std::uint32_t) {
                                    // 0 and 255 give black and white (16 and 15). The other greys
                                    // are expected at 17, 24 and 30 of the standard palette.
                                    const std::uint16_t greys[] = {0, 255, 20, 113, 227};
                                    return Samples{greys[x]};
                                  })),
               sprite_of(5, 1, {16, 15, 17, 24, 30}), ""});
  // PNG widens 2-bit greys by 85, so the values 0 to 3 become 0, 85, 170 and 255. The expected
  // numbers are 16, 8, 7 and 15, following (x + y) % 4.
  c.push_back({"grey, 2 bits",
               encode_png(picture(
                   4, 2, PNG_COLOR_TYPE_GRAY, 2,
                   [](std::uint32_t x, std::uint32_t y) { return Samples{static_cast<std::uint16_t>((x + y) % 4)}; })),
               sprite_of(4, 2, {16, 8, 7, 15, 8, 7, 15, 16}), ""});
  c.push_back(
      {"grey and alpha, 16 bits",
       encode_png(picture(
           2, 2, PNG_COLOR_TYPE_GRAY_ALPHA, 16,
           [](std::uint32_t x, std::uint32_t y) {
             // Grey 43690 is 170 widened to 16 bits, and is found as colour 7. Alpha is 65535 on
             // the diagonal and 0 elsewhere, so the expected numbers are 7, 0, 0, 7.
             return Samples{static_cast<std::uint16_t>(170 * 257), static_cast<std::uint16_t>(x == y ? 65535 : 0)};
           })),
       sprite_of(2, 2, {7, 0, 0, 7}), ""});
  {
    // x * 9 + y runs over 0 to 80 without repeats, so every pixel's number is distinct. Any pixel
    // that Adam7 deinterlacing put in the wrong place would change the result.
    TestPng p = picture(9, 9, PNG_COLOR_TYPE_RGB, 8,
                        [](std::uint32_t x, std::uint32_t y) { return rgb_of(32 + (x * 9 + y) % 200); });
    p.interlaced = true;
    std::vector<std::uint8_t> want;
    for (std::uint32_t y = 0; y < 9; ++y)
      for (std::uint32_t x = 0; x < 9; ++x) want.push_back(static_cast<std::uint8_t>(32 + (x * 9 + y) % 200));
    c.push_back({"RGB, interlaced", encode_png(p), sprite_of(9, 9, want), ""});
  }
  // --palette: colours of its own; a colour at 0 and 255 is 255, colour 1
  // of the standard palette is missing from it.
  const Bytes dac = palette_file();
  // The expected colours of mine.pal come from sprite::palette_from_dac on the same bytes. The
  // test therefore does not depend on how DAC values are widened to 8 bits.
  const sprite::PaletteResult mine = sprite::palette_from_dac(dac.data(), dac.size());
  auto mine_rgb = [&](int n) {
    const sprite::Rgb rgb = mine.palette[static_cast<std::size_t>(n)];
    return Samples{rgb.r, rgb.g, rgb.b};
  };
  // Pixel 0 has mine's colour 0, which also stands at 255 and so must become 255. Pixels 1 and 2
  // take colours 70 and 140.
  c.push_back({"RGB, --palette",
               encode_png(picture(3, 1, PNG_COLOR_TYPE_RGB, 8,
                                  [&](std::uint32_t x, std::uint32_t) { return mine_rgb(x == 0 ? 0 : 70 * x); })),
               sprite_of(3, 1, {255, 70, 140}), "", true});
  // Standard colour 200 is expected to be missing from mine.pal. Only pixel (0, 0) is named, not
  // the later pixel.
  c.push_back({"RGB, --palette without the colour",
               encode_png(picture(2, 1, PNG_COLOR_TYPE_RGB, 8,
                                  [](std::uint32_t x, std::uint32_t) { return rgb_of(x == 0 ? 200 : 1); })),
               {},
               "pixel (0, 0) has the colour " + hex(vga()[200]) + ", which is not in the palette",
               true});

  // Refused: the first pixel whose colour the palette lacks, in reading order.
  c.push_back({"a colour not in the palette",
               encode_png(picture(4, 3, PNG_COLOR_TYPE_RGB, 8,
                                  [](std::uint32_t x, std::uint32_t y) {
                                    // Row 2 also holds a colour that is not in the palette. The
                                    // expected error names only (2, 1), the first such pixel in
                                    // reading order.
                                    if (y == 1 && x == 2) return Samples{250, 1, 2};
                                    if (y == 2) return Samples{3, 3, 3};
                                    return rgb_of(40);
                                  })),
               {},
               "pixel (2, 1) has the colour #fa0102, which is not in the palette"});
  c.push_back({"a 16-bit colour between two 8-bit ones",
               encode_png(picture(1, 1, PNG_COLOR_TYPE_RGB, 16,
                                  [](std::uint32_t, std::uint32_t) {
                                    // 256 is no multiple of 257, so this green has no 8-bit equal.
                                    // The message then shows all three 16-bit samples as four hex
                                    // digits each.
                                    return Samples{65535, 256, 0};
                                  })),
               {},
               "pixel (0, 0) has the colour #ffff01000000, which is not in the palette"});
  c.push_back(
      {"partly transparent",
       encode_png(picture(2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8,
                          [](std::uint32_t x, std::uint32_t) {
                            // Pixel 0 is opaque (alpha 255) and accepted. Pixel 1's alpha of 200
                            // is neither 0 nor 255 and is refused.
                            return Samples{255, 0, 0, static_cast<std::uint16_t>(x ? 200 : 255)};
                          })),
       {},
       "pixel (1, 0) is partly transparent (colour #ff0000, alpha 200 of 255); a sprite's pixel is transparent or a "
       "colour of the palette"});
  // The size limit: the widest picture that fits, one pixel more, and a
  // header that claims far more than the file holds (nothing allocated by it).
  {
    // 13096 pixels make 3274 groups, the widest one-line sprite: 65534 bytes, as
    // picture_sprite_test checks.
    TestPng p = picture(13096, 1, PNG_COLOR_TYPE_PALETTE, 8,
                        [](std::uint32_t x, std::uint32_t) { return Samples{static_cast<std::uint16_t>(x % 256)}; });
    p.palette = grey_palette(256);
    std::vector<std::uint8_t> colours;
    for (std::uint32_t x = 0; x < 13096; ++x) colours.push_back(static_cast<std::uint8_t>(x % 256));
    c.push_back({"the widest sprite", encode_png(p), sprite_of(13096, 1, colours), ""});
  }
  // 13097 pixels need 3275 groups, so 50 + 4 + 20 * 3275 = 65554 bytes. One bit per pixel keeps
  // the file small.
  c.push_back(
      {"one pixel too wide",
       encode_png(picture(13097, 1, PNG_COLOR_TYPE_GRAY, 1, [](std::uint32_t, std::uint32_t) { return Samples{0}; })),
       {},
       "13097 x 1 pixels make a sprite of 65554 bytes; a sprite holds at most 65535"});
  // The file has only a header and a PLTE chunk, no image data. The expected size is 50 + 4 *
  // 100000 + 16 * 25000 + 4 * 25000 * 100000 = 10000800050, so the refusal must come from the
  // header alone.
  c.push_back({"a header that claims 100000 x 100000 pixels",
               tools_test::raw_png(100000, 100000, 8, PNG_COLOR_TYPE_PALETTE, {{"PLTE", Bytes(768, 7)}}),
               {},
               "100000 x 100000 pixels make a sprite of 10000800050 bytes; a sprite holds at most 65535"});
  // A width of 0 is refused even though the height is 5.
  c.push_back({"an empty picture",
               tools_test::raw_png(0, 5, 8, PNG_COLOR_TYPE_GRAY, {}),
               {},
               "an empty picture (0 x 5 pixels); a sprite needs at least 1 x 1"});
  // Damaged files.
  {
    const Bytes rows = tools_test::compressed_rows({Bytes{0, 1, 2}});
    // A palette chunk of 20 bytes is no whole number of 3-byte entries.
    c.push_back({"a palette of 20 bytes",
                 tools_test::raw_png(3, 1, 8, PNG_COLOR_TYPE_PALETTE, {{"PLTE", Bytes(20, 1)}, {"IDAT", rows}}),
                 {},
                 "damaged PNG file: PLTE: invalid"});
    // Six bytes give a palette of 2 colours, yet index 2 must pass through as it stands rather
    // than be refused.
    c.push_back({"an index past a palette of 2 colours",
                 tools_test::raw_png(3, 1, 8, PNG_COLOR_TYPE_PALETTE, {{"PLTE", Bytes(6, 1)}, {"IDAT", rows}}),
                 sprite_of(3, 1, {0, 1, 2}), ""});
    const Bytes whole =
        encode_png(picture(16, 16, PNG_COLOR_TYPE_RGB, 8, [](std::uint32_t, std::uint32_t) { return rgb_of(44); }));
    // Dropping the last 20 bytes leaves the 16 x 16 file short before its end.
    c.push_back({"cut inside the image data",
                 Bytes(whole.begin(), whole.end() - 20),
                 {},
                 "damaged PNG file: the file ends too early"});
    // The 8-byte signature plus a 25-byte IHDR chunk take 33 bytes, so 20 bytes stop inside the
    // header.
    c.push_back({"cut inside the header",
                 Bytes(whole.begin(), whole.begin() + 20),
                 {},
                 "damaged PNG file: it does not begin with its header chunk (IHDR)"});
    // Six bytes that do not start with the PNG signature.
    c.push_back({"not a PNG file", Bytes{'G', 'I', 'F', '8', '9', 'a'}, {}, "not a PNG file"});
  }
  return c;
}

// A single mine.pal serves every case that asks for --palette.
TEST(SpritegenPictures, EveryKindOfPictureGivesItsSpriteOrItsError) {
  ScratchDir dir;
  sprite_test::write_bytes(dir.file("mine.pal"), palette_file());
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    // Removing the output first makes sure an error case cannot find a file left by the case
    // before it.
    std::filesystem::remove(dir.file("OUT.COD"));
    sprite_test::write_bytes(dir.file("P.png"), c.png);
    std::vector<std::string> params = {"OUT.COD", "P.png"};
    // The options are inserted ahead of the output name, where the options go.
    if (c.own_palette) params.insert(params.begin(), {"--palette", "mine.pal"});
    const RunResult r = spritegen(dir, params);
    if (c.error.empty()) {
      EXPECT_EQ(0, r.exit_code) << r.err;
      EXPECT_EQ("", r.err);
      EXPECT_EQ(c.sprite, sprite_test::read_bytes(dir.file("OUT.COD")));
    } else {
      // Exit status 3 marks a refused picture, as against 2 for command line mistakes and 1 for a
      // failed write.
      EXPECT_EQ(3, r.exit_code);
      EXPECT_EQ(kGen + ": P.png: " + c.error + "\n", r.err);
      EXPECT_FALSE(sprite_test::file_exists(dir.file("OUT.COD")));
    }
    // spritegen must print nothing on standard output, whether it succeeds or fails.
    EXPECT_EQ("", r.out);
  }
}

// Two small pictures: A indexed, B in RGB colours of the palette.
Bytes picture_a() {
  // Pixel (x, y) has index x * y + 1: row 0 is 1, 1, 1 and row 1 is 1, 2, 3, all within the 4
  // entries.
  TestPng p = picture(3, 2, PNG_COLOR_TYPE_PALETTE, 8,
                      [](std::uint32_t x, std::uint32_t y) { return Samples{static_cast<std::uint16_t>(x * y + 1)}; });
  p.palette = grey_palette(4);
  return encode_png(p);
}

Bytes picture_b() {
  // Colours 0 and 44 must become 16 and 44, since black's lowest number above 0 is 16.
  return encode_png(
      picture(2, 1, PNG_COLOR_TYPE_RGB, 8, [](std::uint32_t x, std::uint32_t) { return rgb_of(x ? 44 : 0); }));
}

// Lists file names only. The tests compare listings before and after a run to catch new or
// leftover files.
std::set<std::string> listing(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

TEST(SpritegenPictures, PicturesAndShapesMakeALibraryInTheirOrder) {
  ScratchDir dir;
  sprite_test::write_bytes(dir.file("A.png"), picture_a());
  sprite_test::write_bytes(dir.file("b.PNG"), picture_b());
  // Pictures and shapes are mixed in one call. b.PNG is still read as a picture, and A.png given
  // twice must appear twice.
  const RunResult r = spritegen(dir, {"OUT.LIB", "A.png", "3x2", "b.PNG", "hero", "A.png"});
  EXPECT_EQ(0, r.exit_code) << r.err;
  EXPECT_EQ("", r.err);
  const Bytes a = sprite_of(3, 2, {1, 1, 1, 1, 2, 3}), b = sprite_of(2, 1, {16, 44});
  // The shapes as spritegen makes them alone: their seeds count the shapes only.
  const Bytes shapes = *tools::make_library(*tools::parse_shapes({"3x2", "hero"}));
  const Bytes shape_3x2(shapes.begin(), shapes.begin() + static_cast<long>(tools::sprite_size(3, 2)));
  const Bytes hero(shapes.begin() + static_cast<long>(tools::sprite_size(3, 2)), shapes.end());
  Bytes want;
  for (const Bytes* part : {&a, &shape_3x2, &b, &hero, &a}) want.insert(want.end(), part->begin(), part->end());
  EXPECT_EQ(want, sprite_test::read_bytes(dir.file("OUT.LIB")));
}

TEST(SpritegenPictures, ABadPictureWritesNothingAndEveryBadOneIsNamed) {
  ScratchDir dir;
  sprite_test::write_bytes(dir.file("A.png"), picture_a());
  sprite_test::write_bytes(dir.file("odd.png"),
                           encode_png(picture(1, 1, PNG_COLOR_TYPE_RGB, 8, [](std::uint32_t, std::uint32_t) {
                             return Samples{1, 2, 3};
                           })));
  const Bytes old = {'o', 'l', 'd'};
  sprite_test::write_bytes(dir.file("OUT.LIB"), old);
  const std::set<std::string> before = listing(dir.path);
  // A.png and hero are valid. Both odd.png and gone.png must be reported, in order, before
  // anything is written.
  const RunResult r = spritegen(dir, {"OUT.LIB", "A.png", "odd.png", "hero", "gone.png", "A.png"});
  EXPECT_EQ(3, r.exit_code);
  EXPECT_EQ(kGen + ": odd.png: pixel (0, 0) has the colour #010203, which is not in the palette\n" + kGen +
                ": gone.png: No such file or directory\n",
            r.err);
  // The old OUT.LIB must keep its three bytes.
  EXPECT_EQ(old, sprite_test::read_bytes(dir.file("OUT.LIB")));
  EXPECT_EQ(before, listing(dir.path));  // no temporary file left
}

TEST(SpritegenPictures, CommandLineMistakesAreRefusedBeforeAnythingIsWritten) {
  ScratchDir dir;
  sprite_test::write_bytes(dir.file("A.png"), picture_a());
  sprite_test::write_bytes(dir.file("short.pal"), Bytes(767, 0));
  const Bytes a = sprite_test::read_bytes(dir.file("A.png"));
  const std::set<std::string> before = listing(dir.path);
  struct Mistake {
    std::vector<std::string> params;
    std::string error;
    bool usage;
  };
  // Only mistakes in the arguments' shape print the usage text. A mistake about a named file gives
  // just its own line.
  const Mistake mistakes[] = {
      {{}, "no output file given", true},
      {{"OUT.LIB"}, "nothing to write: no picture and no shape given", true},
      {{"--bogus", "OUT.LIB", "A.png"}, "unknown option --bogus", true},
      {{"OUT.LIB", "A.png", "--palette"}, "--palette needs a file", true},
      {{"A.png", "A.png"},
       "A.png is a picture's name: the sprite file comes first (OUT.LIB or OUT.COD), then the pictures",
       false},
      {{"--palette", "none.pal", "OUT.LIB", "A.png"}, "palette file none.pal No such file or directory", false},
      {{"OUT.LIB", "A.png", "--palette=short.pal"},
       "palette file short.pal is 767 bytes long; a palette holds 768 (256 x red, green, blue)",
       false},
      {{"OUT.LIB", "A.png", "5x"}, "bad shape, or a sprite larger than 65535 bytes", false},
  };
  for (const Mistake& m : mistakes) {
    SCOPED_TRACE(m.error);
    const RunResult r = spritegen(dir, m.params);
    EXPECT_EQ(2, r.exit_code);
    const std::string line = kGen + ": " + m.error + "\n";
    // Only the first line is compared exactly; the usage text is checked separately below.
    EXPECT_EQ(line, r.err.substr(0, line.size()));
    EXPECT_EQ(m.usage, r.err.find("\nusage: spritegen [--palette FILE] OUT ITEM...\n") != std::string::npos) << r.err;
    EXPECT_EQ(before, listing(dir.path));
    EXPECT_EQ(a, sprite_test::read_bytes(dir.file("A.png")));
  }
  // "--" ends the options: a sprite file whose name starts with "-".
  const RunResult r = spritegen(dir, {"--", "-x.LIB", "A.png"});
  EXPECT_EQ(0, r.exit_code) << r.err;
  EXPECT_EQ(sprite_of(3, 2, {1, 1, 1, 1, 2, 3}), sprite_test::read_bytes(dir.file("-x.LIB")));
}

TEST(SpritegenPictures, AFailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
  ScratchDir dir;
  sprite_test::write_bytes(dir.file("A.png"), picture_a());
  const Bytes old = {'o', 'l', 'd'};
  sprite_test::write_bytes(dir.file("OUT.LIB"), old);
  const std::set<std::string> before = listing(dir.path);
  sprite_test::RunOptions small;
  // With "max" the library needs more than 4096 bytes, so the write fails partway.
  small.file_limit = 4096;  // the library is larger: the write fails
  RunResult r = spritegen(dir, {"OUT.LIB", "A.png", "max"}, small);
  EXPECT_EQ(1, r.exit_code);
  // Exit status 1 and the system's message are expected. The old file must stay, and no temporary
  // file may be left behind.
  EXPECT_EQ(kGen + ": cannot write OUT.LIB: File too large\n", r.err);
  EXPECT_EQ(old, sprite_test::read_bytes(dir.file("OUT.LIB")));
  EXPECT_EQ(before, listing(dir.path));
  // The directory "none" does not exist, so opening the output fails.
  r = spritegen(dir, {"none/OUT.LIB", "A.png"});
  EXPECT_EQ(1, r.exit_code);
  EXPECT_EQ(kGen + ": cannot write none/OUT.LIB: No such file or directory\n", r.err);
}

}  // namespace
