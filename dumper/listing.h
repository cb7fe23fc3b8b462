// The listing of one sprite as assembler source, and the closing lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sprite/line_output.h"

namespace dumper {

// Longest line of values: a value is appended while the line is not longer.
inline constexpr std::size_t VALUE_LINE_LIMIT = 75;

// The text padded with blanks to the next multiple of 13 characters.
std::string tabulate(std::string_view text);

// How many entries of a table or plane the listing shows: only those that
// lie wholly inside the sprite's own bytes. Counted in 64 bits, so a header
// that claims a huge width or height cannot make the listing longer than
// the sprite's bytes can fill.
struct PartExtent {
  std::uint64_t listed = 0;
  std::uint64_t left_out = 0;  // entries that would lie outside the sprite
};
PartExtent part_extent(std::uint32_t offset, std::uint64_t count, std::uint32_t entry_size,
                       std::uint32_t sprite_length);

// The value lines of a boundary table (signed words) or a plane (bytes):
// the prefix, then the values separated by ",". A line is written as soon
// as it is longer than VALUE_LINE_LIMIT characters.
void write_word_values(sprite::LineOutput& out, const std::uint8_t* words, std::uint64_t count);
void write_byte_values(sprite::LineOutput& out, const std::uint8_t* bytes, std::uint64_t count);

// The listing of the sprite in bytes 0 .. SPRITELENGTH-1 of the buffer;
// sprite_number 0 also writes the lines that open the listing.
void dump_sprite(sprite::LineOutput& out, const std::uint8_t* sprite, std::uint64_t sprite_number,
                 std::string_view filename, std::string_view basename);

// The two lines that end every listing.
void write_closing_lines(sprite::LineOutput& out);

}  // namespace dumper
