// The splitter's state and the steps of splitting a library that the two
// ways of writing share: the one sprite after the other for a library read
// as a stream, and two at a time for one in a regular file
// (parallel_split.h).
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <string>

#include "sprite/line_output.h"
#include "sprite/sprite_reader.h"

namespace splitter {

inline constexpr std::uint8_t ERR_NONE = 0;
inline constexpr std::uint8_t ERR_NOTENOUGHMEMORY = 1;
inline constexpr std::uint8_t ERR_FILEIO = 2;
inline constexpr std::uint8_t ERR_NOSPRITE = 4;
inline constexpr std::uint8_t ERR_DISKFULL = 7;
// The library holds more sprites than there are file names (KOVEN999.COD
// is the last); the splitter stops instead of overwriting KOVEN000.COD.
inline constexpr std::uint8_t ERR_TOOMANYSPRITES = 8;

inline constexpr const char* FIRST_DEST = "KOVEN000.COD";

struct SplitterState {
  std::string DEST = FIRST_DEST;  // name of the next output file
  bool names_used_up = false;     // KOVEN999.COD has been written
  std::uint8_t ERROR = ERR_NONE;
  std::unique_ptr<std::uint8_t[]> BUFFER;  // one whole sprite
  // Threads that write a library in a regular file, one or two; 0: as
  // suits the library and the machine (parallel_split.h).
  int writers = 0;
  sprite::LineOutput out;
};

// Steps one digit on: "9" becomes "0", any other character the next code.
// True when the digit is now "0", a carry to the digit on its left.
bool UPDATE(char& ch);

// Advances DEST to the next file number; sets names_used_up when the
// number would wrap from 999 back to 000 (DEST is then left at 999).
void advance_dest(SplitterState& s);

// A sprite read from the library, or what stopped its reading.
struct SpriteRead {
  sprite::HeaderOutcome outcome = sprite::HeaderOutcome::end_of_file;
  sprite::SpriteHeader header{};
  bool whole = false;  // header: the rest of the sprite was read too
};

// Shows the line of the sprite read for DEST and decides what comes of it:
// true when it is to be written; else ERROR is set (or the closing count
// shown) and the run stops.
bool take_read(SplitterState& s, const SpriteRead& r, std::uint32_t count);

// Writes the length bytes as the sprite file dest, a file that exists
// emptied first, but never the library itself. The error code: ERR_NONE,
// or ERR_FILEIO and ERR_DISKFULL as the run reports them; a write that
// fails leaves what was stored.
std::uint8_t write_sprite_file(const std::string& dest, const std::uint8_t* bytes, std::uint32_t length,
                               const struct stat& library);

// The name of sprite file k, 0 to 999: what DEST is for the k-th sprite.
std::string dest_name(std::uint32_t k);

}  // namespace splitter
