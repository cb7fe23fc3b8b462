// The 256 colours a sprite's colour numbers stand for: the standard VGA
// palette, or one read from a palette file of 256 x (red, green, blue) as
// the VGA DAC holds them, each value 0 to 63.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace sprite {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;  // 0 to 255
  bool operator==(const Rgb&) const = default;
};

using Palette = std::array<Rgb, 256>;

inline constexpr std::size_t PALETTE_FILE_SIZE = 768;

// A DAC value (0 to 63) as an 8-bit value (0 to 255).
inline std::uint8_t dac_to_8bit(std::uint8_t v) { return static_cast<std::uint8_t>((v * 255 + 31) / 63); }

// The palette the VGA sets up for its 256-colour modes.
const Palette& standard_vga_palette();

struct PaletteResult {
  Palette palette{};
  std::string error;  // empty when the palette was read
};

// The palette of 768 DAC bytes; refused unless there are exactly 768 and
// none is above 63.
PaletteResult palette_from_dac(const std::uint8_t* bytes, std::size_t size);

// Reads a palette file; a file that cannot be read or is not a palette
// gives an error that names it.
PaletteResult read_palette_file(const std::string& path);

}  // namespace sprite
