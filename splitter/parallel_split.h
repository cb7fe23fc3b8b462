// Splitting a library that lies in a regular file with two threads: its
// sprites are found by their headers first, then written two at a time.
// What shows is what writing them one after the other shows: the same
// lines in the same order, the same error at the same sprite, the same
// files. A file that does not exist yet may be written before the sprites
// in front of it are; one that exists (or the library) only in its turn.
// When a sprite fails, the files made ahead of it are removed again, and
// the sprite is written once more in its turn if anything ran beside it,
// so that its outcome is the one its turn gives.
#pragma once

#include <sys/stat.h>

#include <cstdint>

#include "splitter/split_steps.h"

namespace splitter {

// Splits the library open as f (a regular file, described by library) with
// writers threads, one or two (0: two for a library of some size where the
// machine has two processors, else one); returns the number of sprite files
// written completely and sets ERROR as the one by one splitting would.
std::uint32_t split_regular_file(SplitterState& s, int f, const struct stat& library, int writers);

}  // namespace splitter
