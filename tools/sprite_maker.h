// Makes well-formed sprites: header, the four boundary tables and the four
// planes packed behind it in the order left, right, top, bottom, plane 0-3.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

using Bytes = std::vector<std::uint8_t>;

struct SpriteShape {
  std::uint16_t width = 0;   // B, in groups of 4 pixels
  std::uint16_t height = 0;  // H, in lines
  std::uint32_t seed = 0;    // picks the table and plane values
  std::uint8_t modus = 0;
  bool hero = false;         // the fixed hero sprite of the examples (5 x 4)
  bool tiles = false;        // a known picture: see tile_colour
};

// The colour number of pixel (x, y) in a sprite made with tiles: the 256
// colour numbers in tiles of 16 x 16 pixels, row by row, so that colour 0
// (transparent) stands at the top left of every tile.
inline std::uint8_t tile_colour(std::uint32_t x, std::uint32_t y) {
  return static_cast<std::uint8_t>(16 * (y % 16) + x % 16);
}

// Bytes a sprite of this shape takes, header included (may exceed 65535).
std::uint64_t sprite_size(std::uint32_t width, std::uint32_t height);

// Where the parts of a sprite of B groups and H lines stand, packed behind
// the header in the listing's order.
struct SpriteLayout {
  std::uint32_t left = 0, right = 0, top = 0, bottom = 0;  // the boundary tables
  std::uint32_t planes[4] = {};
  std::uint32_t size = 0;  // the whole sprite, header included
};

// The layout of a shape whose sprite fits 65535 bytes.
SpriteLayout layout_of(std::uint32_t width, std::uint32_t height);

// A sprite of a shape that fits 65535 bytes with its header filled in (the
// translate tab 1, 2, 4, 8, the mark "QZ", version 1, the mode given, the
// offsets of the layout) and every table and plane byte 0.
Bytes sprite_frame(std::uint16_t width, std::uint16_t height, std::uint8_t modus);

// The largest shape whose sprite still fits 65535 bytes.
SpriteShape largest_shape();

// The sprite's bytes; nothing when the shape does not fit 65535 bytes.
std::optional<Bytes> make_sprite(const SpriteShape& shape);

// Parses the shapes of a library: "hero", "BxH", "max", the last two
// optionally followed by ":tiles" for the known picture of tile_colour,
// each optionally followed by "*N" for N sprites of that shape ("3x2*10",
// "4x16:tiles*2"). Every sprite
// gets its own seed, counted through the library from first_seed.
std::optional<std::vector<SpriteShape>> parse_shapes(const std::vector<std::string>& items,
                                                     std::uint32_t first_seed = 1);

// The sprites of the shapes written one after another.
std::optional<Bytes> make_library(const std::vector<SpriteShape>& shapes);

}  // namespace tools
