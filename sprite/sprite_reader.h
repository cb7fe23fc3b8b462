// Walking a sprite file or library: opening it and the two reading steps,
// header first, then the rest of the sprite in one piece.
#pragma once

#include <sys/types.h>

#include <cstdint>

#include "sprite/sprite_header.h"

namespace sprite {

enum class HeaderOutcome {
  end_of_file,   // no byte left: the normal end of a library
  read_failure,  // the read failed, or fewer than KOPF bytes were left
  not_a_sprite,  // KOPF bytes read, but no mark "QZ" or a length below KOPF
  header,        // a sprite header, decoded
};

// Opens a sprite file for reading; -1 when it cannot be opened or is a
// directory. errno tells why.
int open_sprite_file(const char* name);

// Reads the next header into buffer[0 .. KOPF-1] and decodes it. The end of
// the file before the first byte of a header is end_of_file. With at (0 or
// more) the header is the one at that offset of the file, whose position
// stays.
HeaderOutcome read_header(int fd, std::uint8_t* buffer, SpriteHeader& header, off_t at = -1);

// Reads the remaining SPRITELENGTH - KOPF bytes of the sprite into
// buffer[KOPF ...]. False when the read fails or the file ends first. With
// at, the sprite is the one whose header stands at that offset.
bool read_sprite_data(int fd, const SpriteHeader& header, std::uint8_t* buffer, off_t at = -1);

// Both steps: the header, then the rest of the sprite, into a buffer of
// SPRITE_BUFFER_SIZE bytes. header means that the whole sprite stands in
// buffer[0 .. SPRITELENGTH-1]; a file that ends inside the sprite is a
// read_failure. Until the next call nothing behind the sprite may be read
// (the address sanitizer build checks it).
HeaderOutcome read_sprite(int fd, std::uint8_t* buffer, SpriteHeader& header);

// Reads until count bytes arrived, the file ended or a read failed; returns
// the number of bytes read, or -1 after a failure. With at (0 or more) the
// bytes are those from that offset of the file, whose position stays.
long read_fully(int fd, std::uint8_t* to, std::uint32_t count, off_t at = -1);

}  // namespace sprite
