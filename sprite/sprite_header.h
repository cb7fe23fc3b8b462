// The sprite header record and the fixed sizes of the sprite format.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sprite {

// Length of the header that starts every sprite.
inline constexpr std::uint32_t KOPF = 50;
// Size of the buffer that holds one whole sprite: the longest sprite there is.
inline constexpr std::uint32_t SPRITE_BUFFER_SIZE = 65535;

// Byte offsets of the header fields.
inline constexpr std::size_t OFS_ZEIGER_AUF_PLANE = 0;
inline constexpr std::size_t OFS_BREITE = 8;
inline constexpr std::size_t OFS_HOEHE = 10;
inline constexpr std::size_t OFS_TRANSLATE = 12;
inline constexpr std::size_t OFS_SPRITELENGTH = 16;
inline constexpr std::size_t OFS_DUMMY = 18;
inline constexpr std::size_t OFS_KENNUNG = 38;
inline constexpr std::size_t OFS_VERSION = 40;
inline constexpr std::size_t OFS_MODUS = 41;
inline constexpr std::size_t OFS_ZEIGERL = 42;
inline constexpr std::size_t OFS_ZEIGERR = 44;
inline constexpr std::size_t OFS_ZEIGERO = 46;
inline constexpr std::size_t OFS_ZEIGERU = 48;

struct SpriteHeader {
  std::uint16_t ZEIGER_AUF_PLANE[4] = {};
  std::uint16_t BREITE_IN_4ER_GRUPPEN = 0;  // width in groups of 4 pixels (B)
  std::uint16_t HOEHE_IN_ZEILEN = 0;        // height in lines (H)
  std::uint8_t TRANSLATE[4] = {};           // should be 1, 2, 4, 8
  std::uint16_t SPRITELENGTH = 0;           // whole sprite, header included
  std::uint16_t DUMMY[10] = {};
  char KENNUNG[2] = {};                     // the mark "QZ"
  std::uint8_t VERSION = 0;
  std::uint8_t MODUS = 0;
  std::uint16_t ZEIGERL = 0;  // left boundary table
  std::uint16_t ZEIGERR = 0;  // right boundary table
  std::uint16_t ZEIGERO = 0;  // top boundary table
  std::uint16_t ZEIGERU = 0;  // bottom boundary table
};

inline std::uint16_t word_at(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Stores a word as the sprite holds it: low byte first.
inline void set_word_at(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v & 0xFF);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

// Decodes the KOPF bytes at p field by field.
SpriteHeader decode_header(const std::uint8_t* p);

// True when the header carries the mark "QZ" (exact, case-sensitive).
bool has_sprite_mark(const SpriteHeader& header);

// A header is taken as a sprite when it carries the mark and its length
// covers at least the header itself.
bool is_sprite(const SpriteHeader& header);

}  // namespace sprite
