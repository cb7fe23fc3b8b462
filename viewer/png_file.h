// A sprite as an indexed PNG file: 8-bit palette, colour 0 (and every
// missing pixel) transparent through the tRNS chunk, so the file keeps the
// sprite's colour numbers. Written line by line with libpng.
#pragma once

#include <cstdint>
#include <string>

#include "sprite/palette.h"
#include "viewer/sprite_picture.h"

namespace viewer {

inline constexpr std::uint32_t MAX_SCALE = 16;

// Writes the picture, each pixel as scale x scale pixels. Returns "" or
// what went wrong; a file that could not be written whole is removed.
std::string write_png(const std::string& path, const SpritePicture& picture, const sprite::Palette& palette,
                      std::uint32_t scale);

}  // namespace viewer
