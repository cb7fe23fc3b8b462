/*
 * Turns a picture of colour numbers into sprite bytes. picture_sprite_size counts the header, a
 * left and right word per line, a top and bottom word per padded column, and the four planes; for
 * example, 5 x 3 pixels give 2 groups and KOPF + 12 + 32 + 24 bytes. picture_fits checks that
 * count against the buffer. sprite_of_picture fills the frame from sprite_frame at the offsets
 * from layout_of.
 */
#include "tools/picture_sprite.h"

#include "sprite/sprite_header.h"

namespace tools {

namespace {

// Stored through put_entry's cast, this becomes the word 0xFFFF.
constexpr std::int16_t NONE = -1;  // a line or column without a visible pixel

void put_entry(Bytes& s, std::uint32_t at, std::int16_t value) {
  sprite::set_word_at(s.data() + at, static_cast<std::uint16_t>(value));
}

}  // namespace

std::uint64_t picture_sprite_size(std::uint32_t width, std::uint32_t height) {
  const std::uint64_t groups = (std::uint64_t{width} + 3) / 4;
  return sprite::KOPF + 4 * std::uint64_t{height} + 16 * groups + 4 * groups * height;
}

bool picture_fits(std::uint32_t width, std::uint32_t height) {
  return width > 0 && height > 0 && width <= PICTURE_SIDE_MAX && height <= PICTURE_SIDE_MAX &&
         picture_sprite_size(width, height) <= sprite::SPRITE_BUFFER_SIZE;
}

Bytes sprite_of_picture(const Picture& picture) {
  const std::uint32_t width = picture.width, height = picture.height;
  const std::uint32_t groups = (width + 3) / 4;
  Bytes s = sprite_frame(static_cast<std::uint16_t>(groups), static_cast<std::uint16_t>(height), 0);
  const SpriteLayout l = layout_of(groups, height);
  // Top and bottom per column; the columns that pad the width stay empty.
  std::vector<std::int16_t> top(4 * groups, NONE), bottom(4 * groups, NONE);
  const std::uint8_t* colour = picture.colours.data();
  for (std::uint32_t y = 0; y < height; ++y) {
    std::int16_t first = NONE, last = NONE;
    const std::uint32_t line = y * groups;
    for (std::uint32_t x = 0; x < width; ++x, ++colour) {
      // Pixel (x, y) is byte y * B + x / 4 of plane x % 4.
      s[l.planes[x % 4] + line + x / 4] = *colour;
      if (*colour == 0) continue;
      if (first == NONE) first = static_cast<std::int16_t>(x);
      last = static_cast<std::int16_t>(x);
      // Lines run downwards, so the first y seen is the top and the last one written is the
      // bottom.
      if (top[x] == NONE) top[x] = static_cast<std::int16_t>(y);
      bottom[x] = static_cast<std::int16_t>(y);
    }
    put_entry(s, l.left + 2 * y, first);
    put_entry(s, l.right + 2 * y, last);
  }
  // The padding columns from width up to 4 * groups keep NONE at both ends.
  for (std::uint32_t x = 0; x < 4 * groups; ++x) {
    put_entry(s, l.top + 2 * x, top[x]);
    put_entry(s, l.bottom + 2 * x, bottom[x]);
  }
  return s;
}

}  // namespace tools
