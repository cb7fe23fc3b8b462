// A sprite as a picture on a colour terminal: two pixel lines per text line
// with the upper half block, its foreground the upper pixel and its
// background the lower one. Transparent pixels show the terminal's own
// background; missing pixels a marker colour.
#pragma once

#include <cstdint>
#include <string>

#include "sprite/palette.h"
#include "viewer/sprite_picture.h"

namespace viewer {

enum class ColourDepth {
  none,       // no colour terminal: no picture
  indexed,    // the terminal's 256-colour palette
  truecolor,  // 24-bit colours
};

struct TerminalLook {
  ColourDepth depth = ColourDepth::none;
  bool utf8 = true;      // false: one pixel line per text line, as blanks
  int columns = 80;
};

// What missing pixels are drawn in.
inline constexpr sprite::Rgb MISSING_MARKER = {255, 0, 128};

// The nearest colour of the 256-colour palette of xterm and its kin, from
// its colour cube and grey ramp (16 to 255; the first 16 differ between
// terminals).
int nearest_indexed_colour(sprite::Rgb c);

// How many source pixels one shown pixel stands for, or how many shown
// pixels one source pixel becomes: shown x is source x * up / down.
struct PictureScale {
  std::uint32_t up = 1;
  std::uint32_t down = 1;
};

// The scale for a picture of width pixels, enlarged by scale and then
// reduced by a whole factor until it fits the columns.
PictureScale fit_to_columns(std::uint32_t width, std::uint32_t scale, int columns);

// Appends the picture's text lines, each ended by "\n" with the colours
// reset before it.
void draw_picture(std::string& out, const SpritePicture& picture, const sprite::Palette& palette,
                  const TerminalLook& look, PictureScale scale);

}  // namespace viewer
