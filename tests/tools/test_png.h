// PNG files for the tests of spritegen's pictures, made here: through
// libpng's writer at any colour type and bit depth, or chunk by chunk for
// files that libpng would never write (a header that claims any size, a
// palette of any length).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tools_test {

using Bytes = std::vector<std::uint8_t>;

struct TestPng {
  std::uint32_t width = 0, height = 0;
  int bit_depth = 8;
  int colour_type = 0;  // PNG_COLOR_TYPE_*
  bool interlaced = false;
  // Every pixel's samples in the order of the colour type (index; grey;
  // grey, alpha; red, green, blue; red, green, blue, alpha), line by line.
  std::vector<std::uint16_t> samples;
  std::vector<std::array<std::uint8_t, 3>> palette;  // PLTE
  std::vector<std::uint8_t> index_alpha;             // tRNS of an indexed picture
  std::optional<std::array<std::uint16_t, 3>> transparent_colour;  // tRNS of grey (first) or RGB
};

// Written through libpng; throws when libpng refuses.
Bytes encode_png(const TestPng& png);

// A file of raw chunks: the signature, IHDR as given, the chunks, IEND.
struct RawChunk {
  std::string type;
  Bytes data;
};
Bytes raw_png(std::uint32_t width, std::uint32_t height, int bit_depth, int colour_type,
              const std::vector<RawChunk>& chunks);

// The image data of rows as an IDAT chunk's data: each row with filter 0.
Bytes compressed_rows(const std::vector<Bytes>& rows);

}  // namespace tools_test
