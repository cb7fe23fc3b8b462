// The colour numbers of a palette's colours, for pictures that hold colours
// rather than numbers. A colour that stands at several numbers is taken as
// the lowest of them but 0: number 0 is transparent, the others show the
// colour. A colour at number 0 alone gives 0.
#pragma once

#include <cstdint>
#include <vector>

#include "sprite/palette.h"

namespace tools {

struct ColourNumbers {
  std::vector<std::uint32_t> colours;  // 0xRRGGBB, sorted, each colour once
  std::vector<std::uint8_t> numbers;   // the number of colours[i]
};

ColourNumbers colour_numbers(const sprite::Palette& palette);

// The number of the colour, or -1 when the palette lacks it.
int colour_number(const ColourNumbers& table, sprite::Rgb colour);

}  // namespace tools
