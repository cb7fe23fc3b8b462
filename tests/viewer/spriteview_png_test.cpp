// spriteview --png end to end: the built program writes PNG files of real
// libraries in a scratch directory, and a second decoder (stb_image) reads
// them back into the expected colours and transparency, pixel by pixel.
// Also the errors of the command line, the palette file and the walk.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "sprite/palette.h"
#include "tests/sprite/run_support.h"
#include "tools/sprite_maker.h"

namespace {

using sprite_test::Bytes;
using sprite_test::RunResult;
using sprite_test::ScratchDir;

// Path of the built spriteview program that every run below starts.
const std::string kView = sprite_test::bin("spriteview");
const std::string kUsage = "usage: spriteview [--png DIR] [--scale N] [--palette FILE] FILE\n";

// Runs spriteview in the scratch directory, so relative names such as "out", "T.COD" and
// "mine.pal" resolve inside it.
RunResult spriteview(const ScratchDir& dir, const std::vector<std::string>& params) {
  return sprite_test::run_in(dir.path, kView, params);
}

// Builds a library's bytes from shape texts such as "4x16:tiles" or "0x5"; the expected headings
// show the pixel width as four times the first number, e.g. "9x3" gives 36 x 3.
Bytes library(const std::vector<std::string>& shapes) { return *tools::make_library(*tools::parse_shapes(shapes)); }

// Appends b to a copy of a, so several libraries can be laid end to end in one file, as in good +
// giant + outside.
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Writes v low byte first: 60000 = 0xEA60 puts 0x60 at b[at] and 0xEA at b[at + 1].
void set_word(Bytes& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// Decoded pixels row by row, four bytes (red, green, blue, alpha) each.
struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  // Offset 4 * (y * width + x), unchecked: x = 2, y = 1 in a 16-wide image gives byte 72.
  const std::uint8_t* at(int x, int y) const { return rgba.data() + 4 * (static_cast<std::size_t>(y) * width + x); }
};

// Asking stb_image for 4 channels turns any PNG, paletted ones included, into RGBA; on failure it
// returns nullopt and stbi_failure_reason tells why.
std::optional<Image> decode(const std::string& path) {
  Image img;
  int channels = 0;
  std::uint8_t* data = stbi_load(path.c_str(), &img.width, &img.height, &channels, 4);
  if (data == nullptr) return std::nullopt;
  img.rgba.assign(data, data + 4 * static_cast<std::size_t>(img.width) * img.height);
  stbi_image_free(data);
  return img;
}

// The IHDR fields of a PNG file: an 8-bit palette image, and its tRNS chunk.
void expect_indexed_with_transparency(const std::string& path) {
  // A PNG's IHDR data starts at byte 16, after the 8-byte signature and the chunk's length and
  // type; width and height take bytes 16 to 23, so bit depth is byte 24 and colour type byte 25;
  // 33 bytes cover signature and whole IHDR chunk.
  const Bytes png = sprite_test::read_bytes(path);
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(8, png[24]) << "bit depth";
  EXPECT_EQ(3, png[25]) << "colour type: palette";
  // PLTE and tRNS are only searched as chunk names anywhere in the bytes, not parsed.
  const std::string text(png.begin(), png.end());
  EXPECT_NE(std::string::npos, text.find("PLTE"));
  EXPECT_NE(std::string::npos, text.find("tRNS"));
}

// Compares every pixel of the PNG with colour(x, y) of the sprite, scaled:
// colour 0 and missing pixels (-1) transparent, the others opaque in their
// palette colour.
void expect_pixels(const std::string& path, int width, int height, int scale, const sprite::Palette& palette,
                   const std::function<int(int, int)>& colour) {
  SCOPED_TRACE(path);
  expect_indexed_with_transparency(path);
  std::optional<Image> img = decode(path);
  ASSERT_TRUE(img) << stbi_failure_reason();
  // The PNG is the sprite enlarged scale times in both directions.
  ASSERT_EQ(width * scale, img->width);
  ASSERT_EQ(height * scale, img->height);
  int wrong = 0;
  for (int y = 0; y < img->height; ++y) {
    for (int x = 0; x < img->width; ++x) {
      // With scale 3, PNG pixels 0 to 2 of a row all show sprite pixel 0, so the expected colour
      // comes from x / scale and y / scale.
      const int c = colour(x / scale, y / scale);
      const std::uint8_t* px = img->at(x, y);
      bool ok;
      // Colour 0 and -1 only need alpha 0; the RGB of a transparent pixel is not checked.
      if (c <= 0) {
        ok = px[3] == 0;
      } else {
        const sprite::Rgb rgb = palette[static_cast<std::size_t>(c)];
        ok = px[0] == rgb.r && px[1] == rgb.g && px[2] == rgb.b && px[3] == 255;
      }
      // Every wrong pixel is counted, but only the first five are reported, to keep the output
      // short.
      if (!ok && wrong++ < 5) ADD_FAILURE() << "pixel " << x << "," << y << " should be colour " << c;
    }
  }
  EXPECT_EQ(0, wrong);
}

// The expected colour of sprite pixel (x, y) in a shape drawn with "tiles".
int tiles(int x, int y) { return tools::tile_colour(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)); }

TEST(SpriteviewPng, EveryShapeDecodesIntoItsColourNumbers) {
  ScratchDir dir;
  // Sprite 3 has width 0, sprite 4 height 0: headings, no files.
  sprite_test::write_bytes(dir.file("SHAPES.LIB"),
                           library({"4x16:tiles", "1x1:tiles", "9x3:tiles", "0x5", "3x0", "max:tiles"}));
  RunResult r = spriteview(dir, {"--png", "out", "SHAPES.LIB"});
  EXPECT_EQ(0, r.exit_code) << r.err;
  EXPECT_EQ("", r.err);
  const tools::SpriteShape max = tools::largest_shape();
  EXPECT_EQ("SHAPES sprite 0: 16 x 16 pixels\nwrote out/SHAPES-0.png\n"
            "SHAPES sprite 1: 4 x 1 pixels\nwrote out/SHAPES-1.png\n"
            "SHAPES sprite 2: 36 x 3 pixels\nwrote out/SHAPES-2.png\n"
            "SHAPES sprite 3: 0 x 5 pixels\n"
            "SHAPES sprite 4: 12 x 0 pixels\n"
            "SHAPES sprite 5: " + std::to_string(4 * max.width) + " x " + std::to_string(max.height) +
                " pixels\nwrote out/SHAPES-5.png\n",
            r.out);
  // Without --palette the standard VGA palette is expected.
  const sprite::Palette& vga = sprite::standard_vga_palette();
  expect_pixels(dir.file("out/SHAPES-0.png"), 16, 16, 1, vga, tiles);
  expect_pixels(dir.file("out/SHAPES-1.png"), 4, 1, 1, vga, tiles);
  expect_pixels(dir.file("out/SHAPES-2.png"), 36, 3, 1, vga, tiles);
  expect_pixels(dir.file("out/SHAPES-5.png"), 4 * max.width, max.height, 1, vga, tiles);
  EXPECT_FALSE(sprite_test::file_exists(dir.file("out/SHAPES-3.png")));
  EXPECT_FALSE(sprite_test::file_exists(dir.file("out/SHAPES-4.png")));
}

TEST(SpriteviewPng, ScaleAndPaletteFileKeepTheColourNumbers) {
  ScratchDir dir;
  sprite_test::write_bytes(dir.file("T.COD"), library({"4x16:tiles"}));
  // A palette in which every colour differs: red = n % 64, green = n / 64.
  Bytes dac(768);
  for (int n = 0; n < 256; ++n) {
    dac[3 * n] = static_cast<std::uint8_t>(n % 64);
    dac[3 * n + 1] = static_cast<std::uint8_t>(n / 64);
    dac[3 * n + 2] = 63;
  }
  sprite_test::write_bytes(dir.file("mine.pal"), dac);
  // Mixes the "--palette=FILE" and "--scale N" forms and puts options in another order; the output
  // keeps the file's base name, T-0.png.
  RunResult r = spriteview(dir, {"--scale", "3", "--palette=mine.pal", "--png", "out", "T.COD"});
  EXPECT_EQ(0, r.exit_code) << r.err;
  // The expected RGB values come from the same conversion of the DAC bytes that the library
  // offers.
  sprite::PaletteResult mine = sprite::palette_from_dac(dac.data(), dac.size());
  ASSERT_EQ("", mine.error);
  expect_pixels(dir.file("out/T-0.png"), 16, 16, 3, mine.palette, tiles);
  // Read back to colour numbers through the palette: each pixel its number.
  std::optional<Image> img = decode(dir.file("out/T-0.png"));
  ASSERT_TRUE(img);
  // Samples every seventh row and every fifth column of the 48 x 48 image.
  for (int y = 0; y < 48; y += 7)
    for (int x = 0; x < 48; x += 5) {
      const std::uint8_t* px = img->at(x, y);
      if (px[3] == 0) continue;
      int number = -1;
      // The colours are distinct, so at most one n matches; if none does, number stays -1 and the
      // check fails.
      for (int n = 0; n < 256; ++n)
        if (mine.palette[n] == sprite::Rgb{px[0], px[1], px[2]}) number = n;
      EXPECT_EQ(tiles(x / 3, y / 3), number);
    }
}

TEST(SpriteviewPng, DamagedHeadersAndPlanesOutsideTheSprite) {
  ScratchDir dir;
  const Bytes good = library({"2x4:tiles"});
  // Width and height that claim far more pixels than the sprite holds.
  Bytes giant = good;
  // The word at 8 claims 60000, reported as 240000 pixels wide; with the height at 10 this exceeds
  // the sprite's bytes, so sprite 1 gets a damaged-header error and no file.
  set_word(giant, 8, 60000);
  set_word(giant, 10, 60000);
  // Plane 2 starts 3 bytes before the sprite's end: of its 8 bytes the
  // last 5 lie outside and show transparent, never read.
  Bytes outside = good;
  const std::uint16_t length = static_cast<std::uint16_t>(outside.size());
  // The word at 4 is set to the sprite's length minus 3, so plane 2 begins 3 bytes before the
  // sprite's end.
  set_word(outside, 4, static_cast<std::uint16_t>(length - 3));
  sprite_test::write_bytes(dir.file("D.LIB"), good + giant + outside);
  RunResult r = spriteview(dir, {"--png", "out", "D.LIB"});
  // Exit code 5 after the damaged header, yet sprite 2 is still walked and written.
  EXPECT_EQ(5, r.exit_code);
  EXPECT_EQ("D sprite 0: 8 x 4 pixels\nwrote out/D-0.png\n"
            "D sprite 1: 240000 x 60000 pixels\n"
            "D sprite 2: 8 x 4 pixels\nwrote out/D-2.png\n",
            r.out);
  // giant is a copy of good, so the byte count in the message is good's size.
  EXPECT_EQ("spriteview: D sprite 1: damaged header: 240000 x 60000 pixels do not fit in its " +
                std::to_string(good.size()) + " bytes\n",
            r.err);
  EXPECT_FALSE(sprite_test::file_exists(dir.file("out/D-1.png")));
  const std::uint16_t plane0 = static_cast<std::uint16_t>(good[0] | good[1] << 8);
  const int bytes_in = 3;
  // Pixel x of a 2-byte-per-plane row lies in plane x % 4, byte x / 4; for plane 2, k = y * 2 + x
  // / 4, so x = 2, y = 0 reads outside[length - 3], while x = 6, y = 1 gives k = 3, beyond the
  // sprite, and must be transparent.
  expect_pixels(dir.file("out/D-2.png"), 8, 4, 1, sprite::standard_vga_palette(), [&](int x, int y) {
    if (x % 4 != 2) return tiles(x, y);
    const int k = y * 2 + x / 4;  // byte of plane 2
    return k < bytes_in ? outside[static_cast<std::size_t>(length - 3 + k)] : -1;
  });
  (void)plane0;
}

TEST(SpriteviewPng, WalkErrorsEndWithTheToolsCodes) {
  const Bytes a = library({"1x1:tiles"}), b = library({"3x2"});
  Bytes bad_mark = b;
  // Byte 38 lies in the mark the walk checks; 'q' there makes sprite 1 fail as not a sprite file.
  bad_mark[38] = 'q';
  struct Case {
    const char* what;
    std::optional<Bytes> content;
    std::string err;
    // Whether L-0.png, the picture of the intact first sprite, must exist after the run.
    int code;
    int pngs;
  };
  // Sprite 0 comes from a and is whole, so each damaged case names sprite 1 and still writes
  // sprite 0's file; an empty file ends with code 0, no error and no file.
  const Case cases[] = {
      {"missing file", std::nullopt, "spriteview: L.LIB: File doesn't exist!\n", 99, 0},
      {"ends inside a sprite", a + Bytes(b.begin(), b.end() - 1),
       "spriteview: L.LIB: I/O-error with file (sprite 1)\n", 2, 1},
      {"stray bytes", a + Bytes(20, 0), "spriteview: L.LIB: I/O-error with file (sprite 1)\n", 2, 1},
      {"no mark", a + bad_mark, "spriteview: L.LIB: No (or corrupted) sprite file (sprite 1)\n", 4, 1},
      {"empty file", Bytes{}, "", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    // With no content the file is not written at all, for the "missing file" case.
    if (c.content) sprite_test::write_bytes(dir.file("L.LIB"), *c.content);
    RunResult r = spriteview(dir, {"--png", "out", "L.LIB"});
    EXPECT_EQ(c.code, r.exit_code);
    EXPECT_EQ(c.err, r.err);
    EXPECT_EQ(c.pngs == 1, sprite_test::file_exists(dir.file("out/L-0.png")));
  }
}

TEST(SpriteviewPng, BadCommandLinesAndPaletteFilesWriteNothing) {
  ScratchDir dir;
  sprite_test::write_bytes(dir.file("T.COD"), library({"1x1:tiles"}));
  // 767 and 769 bytes miss the 768 a palette holds; bright.pal holds 64, above the 0 to 63 range,
  // at byte 100; "plain" is a file, so "plain/out" cannot be made.
  sprite_test::write_bytes(dir.file("short.pal"), Bytes(767, 0));
  sprite_test::write_bytes(dir.file("long.pal"), Bytes(769, 0));
  Bytes bright(768, 63);
  bright[100] = 64;
  sprite_test::write_bytes(dir.file("bright.pal"), bright);
  sprite_test::write_bytes(dir.file("plain"), Bytes{'x'});
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, "no sprite file given"},
      {{"--scale", "0", "T.COD"}, "--scale takes a whole number from 1 to 16, not \"0\""},
      {{"--scale=17", "T.COD"}, "--scale takes a whole number from 1 to 16, not \"17\""},
      {{"--bogus", "T.COD"}, "unknown option --bogus"},
      {{"--palette", "short.pal", "T.COD"},
       "palette file short.pal is 767 bytes long; a palette holds 768 (256 x red, green, blue)"},
      {{"--palette", "long.pal", "T.COD"},
       "palette file long.pal is longer than 768 bytes; a palette holds 256 x red, green, blue"},
      {{"--palette", "bright.pal", "T.COD"},
       "palette file bright.pal holds 64 at byte 100; a palette's values are 0 to 63, as the VGA DAC takes them"},
      {{"--palette", "none.pal", "T.COD"}, "palette file none.pal No such file or directory"},
  };
  for (const auto& [params, error] : cases) {
    std::vector<std::string> args = params;
    args.insert(args.begin(), {"--png", "out"});
    RunResult r = spriteview(dir, args);
    EXPECT_EQ(1, r.exit_code) << error;
    EXPECT_EQ("spriteview: " + error + "\n" + kUsage, r.err);
    EXPECT_EQ("", r.out);
    EXPECT_FALSE(sprite_test::file_exists(dir.file("out"))) << error;
  }
  // A directory that cannot be made, and one that cannot be written into.
  RunResult r = spriteview(dir, {"--png", "plain/out", "T.COD"});
  // Exit code 6 for write failures, with no usage text after the message.
  EXPECT_EQ(6, r.exit_code);
  EXPECT_EQ("spriteview: cannot write into plain/out: Not a directory\n", r.err);
  std::filesystem::create_directory(dir.file("locked"));
  // Read and execute only: the directory exists and can be listed, but no PNG can be created in
  // it.
  std::filesystem::permissions(dir.file("locked"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  if (::geteuid() != 0) {  // root writes anywhere
    r = spriteview(dir, {"--png", "locked", "T.COD"});
    EXPECT_EQ(6, r.exit_code);
    EXPECT_EQ("spriteview: cannot write locked/T-0.png: Permission denied\n", r.err);
  }
}

TEST(SpriteviewPng, AFullDiskLeavesNoBrokenFile) {
  ScratchDir dir;
  sprite_test::write_bytes(dir.file("T.COD"), library({"4x16:tiles"}));
  std::filesystem::create_directory(dir.file("out"));
  // Writing through this link to /dev/full fails for lack of space; only the message's start is
  // checked, since the system error text that follows can vary.
  std::filesystem::create_symlink("/dev/full", dir.file("out/T-0.png"));
  RunResult r = spriteview(dir, {"--png", "out", "T.COD"});
  EXPECT_EQ(6, r.exit_code);
  EXPECT_EQ(0u, r.err.find("spriteview: cannot write out/T-0.png: ")) << r.err;
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

TEST(SpriteviewPng, WithoutAColourTerminalHeadingsAndAHint) {
  ScratchDir dir;
  sprite_test::write_bytes(dir.file("T.COD"), library({"4x16:tiles", "0x2"}));
  // Without --png the run prints only the headings, zero-sized sprites included, and then a hint
  // to use --png.
  RunResult r = spriteview(dir, {"T.COD"});
  EXPECT_EQ(0, r.exit_code);
  EXPECT_EQ("T sprite 0: 16 x 16 pixels\nT sprite 1: 0 x 2 pixels\n"
            "Not a colour terminal: use --png DIR to get the pictures as PNG files.\n",
            r.out);
}

}  // namespace
