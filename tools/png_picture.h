// A PNG file read as a picture of colour numbers (libpng), at every bit
// depth and colour type. An indexed PNG gives its palette indices as they
// stand; grey, RGB and RGBA pictures must hold only colours of the palette
// given. A fully transparent pixel (alpha 0, or the colour or index that the
// tRNS chunk makes transparent) is colour 0.
//
// The picture's size is checked against the sprite limit from the file's
// first bytes, before libpng reads on and before anything is allocated by
// what the header claims.
#pragma once

#include <string>

#include "tools/colour_numbers.h"
#include "tools/picture_sprite.h"

namespace tools {

struct PictureResult {
  Picture picture;
  std::string error;  // empty when the picture was read
};

// Reads the PNG file at path. The error says what went wrong without the
// file's name: "pixel (3, 7) has the colour #ff00aa, which is not in the
// palette", "20000 x 3 pixels make a sprite of ... bytes; ...", ...
PictureResult read_png_picture(const std::string& path, const ColourNumbers& palette);

}  // namespace tools
