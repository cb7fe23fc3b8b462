// The pixels of a sprite in the buffer. Pixel (x, y) of a sprite of B
// groups is byte y * B + x / 4 of plane x % 4: the unchained VGA layout, in
// which the four planes each hold every fourth pixel of a line.
#pragma once

#include <cstdint>

#include "sprite/sprite_header.h"

namespace viewer {

// A pixel whose plane byte lies outside the sprite: never read, drawn as
// missing.
inline constexpr int MISSING = -1;
// Colour number 0 is transparent.
inline constexpr int TRANSPARENT = 0;

struct SpritePicture {
  const std::uint8_t* sprite = nullptr;  // the whole sprite, header first
  std::uint32_t length = 0;              // SPRITELENGTH: bytes of the sprite
  std::uint32_t groups = 0;              // B
  std::uint32_t width = 0;               // 4 * B pixels
  std::uint32_t height = 0;              // H lines
  std::uint32_t planes[4] = {};          // offsets of the planes
};

SpritePicture picture_of(const std::uint8_t* sprite, const sprite::SpriteHeader& header);

// A header is damaged when its 4 * B * H pixels cannot fit in the sprite's
// own bytes behind the header: such a sprite gets no picture at all.
bool header_is_damaged(const sprite::SpriteHeader& header);

// The colour number of pixel (x, y), or MISSING.
inline int pixel_at(const SpritePicture& p, std::uint32_t x, std::uint32_t y) {
  const std::uint64_t at = p.planes[x % 4] + static_cast<std::uint64_t>(y) * p.groups + x / 4;
  return at < p.length ? p.sprite[at] : MISSING;
}

}  // namespace viewer
