// A picture of colour numbers made into a sprite: the width rounded up to
// whole groups of 4 pixels with colour 0, the header as make_sprite writes
// it (mode 0), and the boundary tables taken from the pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/sprite_maker.h"

namespace tools {

// The colour numbers of a picture's pixels, line by line: pixel (x, y) is
// colours[y * width + x].
struct Picture {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> colours;
};

// The largest width and height a PNG file can give (2^31 - 1).
inline constexpr std::uint32_t PICTURE_SIDE_MAX = 0x7FFFFFFF;

// Bytes the sprite of a picture of width x height pixels takes, header
// included; both at most PICTURE_SIDE_MAX.
std::uint64_t picture_sprite_size(std::uint32_t width, std::uint32_t height);

// A picture of at least one pixel whose sprite fits 65535 bytes.
bool picture_fits(std::uint32_t width, std::uint32_t height);

// The sprite of a picture that fits. Left and right per line are the first
// and last x whose colour is not 0, top and bottom per column the first and
// last such y; -1 where there is none.
Bytes sprite_of_picture(const Picture& picture);

}  // namespace tools
