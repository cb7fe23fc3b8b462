// spritegen's pictures on a PNG file given as bytes: read as it is, and
// again with every chunk's checksum made right, so that mutated chunks get
// past libpng's checks into the decoding. A picture that is read must give
// a sprite of at most 65535 bytes whose pixels are the picture's and whose
// boundary tables follow them. Run with a small -malloc_limit_mb (see
// scripts/fuzz.sh): no header may make the reader allocate by what it
// claims.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "sprite/palette.h"
#include "sprite/sprite_header.h"
#include "tools/png_picture.h"

namespace {

// The bytes with each chunk's CRC computed anew, as far as the chunks go.
std::vector<std::uint8_t> with_right_checksums(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  std::size_t at = 8;  // behind the signature
  while (at + 12 <= bytes.size()) {
    const std::uint32_t length = std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
                                 std::uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
    if (length > bytes.size() - at - 12) break;
    const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, bytes.data() + at + 4, length + 4));
    std::uint8_t* end = bytes.data() + at + 8 + length;
    for (int i = 0; i < 4; ++i) end[i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    at += 12 + std::size_t{length};
  }
  return bytes;
}

std::int16_t entry(const tools::Bytes& s, std::uint32_t at) {
  return static_cast<std::int16_t>(sprite::word_at(s.data() + at));
}

// The sprite holds the picture's pixels, colour 0 past its width, and
// tables that follow the pixels.
void check_sprite(const tools::Picture& picture) {
  if (!tools::picture_fits(picture.width, picture.height)) __builtin_trap();
  if (picture.colours.size() != std::size_t{picture.width} * picture.height) __builtin_trap();
  const tools::Bytes s = tools::sprite_of_picture(picture);
  const sprite::SpriteHeader h = sprite::decode_header(s.data());
  if (s.size() > sprite::SPRITE_BUFFER_SIZE || h.SPRITELENGTH != s.size() || !sprite::is_sprite(h)) __builtin_trap();
  const std::uint32_t groups = h.BREITE_IN_4ER_GRUPPEN, height = h.HOEHE_IN_ZEILEN;
  if (height != picture.height || 4 * groups < picture.width || 4 * groups >= picture.width + 4) __builtin_trap();
  std::vector<int> top(4 * groups, -1), bottom(4 * groups, -1);
  for (std::uint32_t y = 0; y < height; ++y) {
    int first = -1, last = -1;
    for (std::uint32_t x = 0; x < 4 * groups; ++x) {
      const std::uint8_t c = s[h.ZEIGER_AUF_PLANE[x % 4] + y * groups + x / 4];
      const std::uint8_t want = x < picture.width ? picture.colours[y * picture.width + x] : 0;
      if (c != want) __builtin_trap();
      if (c == 0) continue;
      if (first < 0) first = static_cast<int>(x);
      last = static_cast<int>(x);
      if (top[x] < 0) top[x] = static_cast<int>(y);
      bottom[x] = static_cast<int>(y);
    }
    if (entry(s, h.ZEIGERL + 2 * y) != first || entry(s, h.ZEIGERR + 2 * y) != last) __builtin_trap();
  }
  for (std::uint32_t x = 0; x < 4 * groups; ++x)
    if (entry(s, h.ZEIGERO + 2 * x) != top[x] || entry(s, h.ZEIGERU + 2 * x) != bottom[x]) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string name = fuzz::ScratchFile("FUZZ.png");
  static const tools::ColourNumbers numbers = tools::colour_numbers(sprite::standard_vga_palette());
  const fuzz::OpenFiles before;
  const std::vector<std::uint8_t> as_given(data, data + size);
  const std::vector<std::uint8_t> mended = with_right_checksums(data, size);
  for (const std::vector<std::uint8_t>* bytes : {&as_given, &mended}) {
    fuzz::WriteBytes(name, bytes->data(), bytes->size());
    const tools::PictureResult r = tools::read_png_picture(name, numbers);
    if (r.error.empty()) {
      check_sprite(r.picture);
    } else if (!r.picture.colours.empty()) {
      __builtin_trap();  // a refused picture gives no pixels
    }
  }
  if (before.CloseNew() != 0) __builtin_trap();  // the file closed on every path
  return 0;
}
