// The lookup index of the phrase table: places taken, and growing it.
#include "translate/phrase_index.h"


namespace phrase_index {

namespace {

constexpr size_t kFirstGroups = 64;
// Up to this many groups an index grows fourfold, beyond it twofold: a
// long dictionary builds its index anew fewer times, and a very long one
// keeps it no larger than it needs.
constexpr size_t kFourfoldUpTo = 1 << 16;

// Puts entry at the first free place from its key's home group on.
void Place(Index& index, uint32_t entry, uint32_t key) {
  for (uint32_t group = key & index.groupMask;; group = (group + 1) & index.groupMask) {
    uint8_t* const marks = index.marks.bytes + group * kGroup;
    const unsigned free = MatchMarks(marks, 0);
    if (free == 0) continue;
    const size_t place = group * kGroup + static_cast<unsigned>(__builtin_ctz(free));
    index.marks.bytes[place] = MarkOf(key);
    Slots(index)[place] = entry;
    return;
  }
}

// An index of more groups (kFirstGroups at first), built anew from the
// entries in their order: their phrases lie in that order in pool 1.
bool Grow(Index& index, KeyOfEntry keyOf, const void* table) {
  const size_t had = size_t{index.groupMask} + 1;
  const size_t groups = index.marks.empty() ? kFirstGroups : had < kFourfoldUpTo ? 4 * had : 2 * had;
  if (groups - 1 > UINT32_MAX) return false;
  const size_t entries = index.used;
  ReleaseIndex(index);
  // New pages are zero: free places.
  if (!platform::GrowBlock(index.marks, groups * kGroup) || !platform::GrowBlock(index.slots, groups * kGroup * sizeof(IndexSlot))) {
    return false;
  }
  index.groupMask = static_cast<uint32_t>(groups - 1);
  for (uint32_t entry = 0; entry < entries; ++entry) Place(index, entry, keyOf(table, entry));
  index.used = entries;
  return true;
}

}  // namespace

bool AddToIndex(Index& index, int32_t entry, uint32_t key, KeyOfEntry keyOf, const void* table) {
  // At most 7 in 8 places used.
  const size_t places = index.marks.empty() ? 0 : (size_t{index.groupMask} + 1) * kGroup;
  if (8 * (index.used + 1) > 7 * places && !Grow(index, keyOf, table)) return false;
  Place(index, static_cast<uint32_t>(entry), key);
  ++index.used;
  return true;
}

void ReleaseIndex(Index& index) {
  platform::ReleaseBlock(index.marks);
  platform::ReleaseBlock(index.slots);
  index.groupMask = 0;
  index.used = 0;
}

}  // namespace phrase_index
