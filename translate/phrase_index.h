// The lookup index of the phrase table: where a side-1 phrase stands, found
// by a key made from its fingerprint. Inline, since reading a long
// dictionary looks up every pair it meets. It knows the table only through
// pool 1 and a function that gives an entry's side-1 phrase.
//
// The places of the index come in groups of 16. Each place has a mark byte
// (0: free; else 128 plus 7 bits of its phrase's key) and a slot (the
// entry's number): 5 bytes a place. A phrase's key picks its home group by
// its low bits; a lookup compares the 16 marks of a group at once and looks
// only at the entries whose mark agrees, and goes on to the next group only
// when the group has no free place. At most 7 in 8 places are used, so
// nearly every lookup ends in its home group.
#pragma once

#include <endian.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "translate/long_string.h"
#include "platform/mapped_block.h"

namespace phrase_index {

constexpr size_t kGroup = 16;

// A place's slot: an index into PhraseTable::entries.
using IndexSlot = uint32_t;

struct Index {
  platform::MappedBlock marks;  // a byte a place (groupMask + 1 groups of 16), or none before the first entry
  platform::MappedBlock slots;  // an IndexSlot a place
  uint32_t groupMask = 0;
  size_t used = 0;  // places that hold an entry
};

// A phrase's place in pool 1.
struct Spot {
  uint32_t start = 0;
  uint16_t length = 0;
};

// Phrases up to this length are their own fingerprint.
constexpr uint16_t kShortPhrase = 8;

// The masks of the first 0..8 bytes of a number.
inline constexpr uint64_t kLowBytes[9] = {
    0, 0xFF, 0xFFFF, 0xFFFFFF, 0xFFFFFFFF, 0xFFFFFFFFFF, 0xFFFFFFFFFFFF, 0xFFFFFFFFFFFFFF, ~uint64_t{0},
};

// The first n (0..8) characters at text as one number, the first in the
// lowest byte, zeros after the last.
inline uint64_t ShortText(const uint8_t* text, uint16_t n) {
  if constexpr (maxSym >= 8) {
    // One load of 8 characters, those past the n-th masked off; a
    // LongString and a pool always hold 8 characters from a text's start on.
    uint64_t word;
    std::memcpy(&word, text, 8);
    return le64toh(word) & kLowBytes[n];
  } else {
    uint64_t word = 0;
    for (uint16_t i = 0; i < n; ++i) word |= uint64_t{text[i]} << (8 * i);
    return word;
  }
}

// Whether the length characters at a and at b are the same; 8 characters
// from each must be readable.
inline bool SameText(const uint8_t* a, const uint8_t* b, uint16_t length) {
  if (length <= kShortPhrase) return ShortText(a, length) == ShortText(b, length);
  return std::memcmp(a, b, length) == 0;
}

// SameText for 1 to 16 characters: one or two loads of 8 from each (the
// two overlap below 16).
inline bool SameShortText(const uint8_t* a, const uint8_t* b, uint16_t length) {
  if (length <= kShortPhrase) return ShortText(a, length) == ShortText(b, length);
  uint64_t a1, a2, b1, b2;
  std::memcpy(&a1, a, 8);
  std::memcpy(&b1, b, 8);
  std::memcpy(&a2, a + length - 8, 8);
  std::memcpy(&b2, b + length - 8, 8);
  return ((a1 ^ b1) | (a2 ^ b2)) == 0;
}

// PhraseFingerprint of the length characters at text; at least 8 characters
// from text on must be readable.
inline uint64_t TextFingerprint(const uint8_t* text, uint16_t length) {
  if (length <= kShortPhrase) return ShortText(text, length);
  constexpr uint64_t kMix = 0x9E3779B97F4A7C15ull;
  uint64_t head;
  uint64_t tail;
  std::memcpy(&head, text, 8);
  std::memcpy(&tail, text + length - 8, 8);
  uint64_t h = (length + 1) * kMix;
  h = (h ^ head) * kMix;
  return (h ^ (h >> 29) ^ tail) * kMix;
}

// The key of a phrase from its fingerprint and length: the fingerprint of
// a short phrase is its plain text, so both are mixed (a shift that brings
// the last characters down, a multiply) before the key's high half picks a
// group and a mark.
inline uint32_t KeyOf(uint64_t fingerprint, uint16_t length) {
  uint64_t a = fingerprint + length * 0x9E3779B97F4A7C15ull;
  a ^= a >> 29;
  return static_cast<uint32_t>((a * 0xD6E8FEB86659FD93ull) >> 32);
}

inline uint32_t TextKey(const uint8_t* text, uint16_t length) { return KeyOf(TextFingerprint(text, length), length); }

// The mark of a place that holds a phrase with the key: never 0.
inline uint8_t MarkOf(uint32_t key) { return static_cast<uint8_t>(0x80 | (key >> 25)); }

inline const IndexSlot* Slots(const Index& index) { return reinterpret_cast<const IndexSlot*>(index.slots.bytes); }
inline IndexSlot* Slots(Index& index) { return reinterpret_cast<IndexSlot*>(index.slots.bytes); }

// Bit k set where byte k of the group of 16 marks at marks equals b.
inline unsigned MatchMarks(const uint8_t* marks, uint8_t b) {
#if defined(__SSE2__)
  const __m128i group = _mm_loadu_si128(reinterpret_cast<const __m128i*>(marks));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(group, _mm_set1_epi8(static_cast<char>(b)))));
#else
  unsigned bits = 0;
  for (size_t k = 0; k < kGroup; ++k) bits |= static_cast<unsigned>(marks[k] == b) << k;
  return bits;
#endif
}

// Asks the processor to fetch the home group of key: a lookup soon after
// finds it in the cache.
inline void PrefetchHome(const Index& index, uint32_t key) {
  const size_t first = (key & index.groupMask) * kGroup;
  __builtin_prefetch(index.marks.bytes + first);
  __builtin_prefetch(Slots(index) + first);
}

// The entry whose side-1 phrase is the length characters at text (8 of
// them readable), whose key is given, or -1. spotOf(entry) gives where an
// entry's side-1 phrase stands in pool.
template <typename SpotOf>
inline int32_t FindInIndex(const Index& index, const uint8_t* pool, const uint8_t* text, uint16_t length,
                           uint32_t key, SpotOf spotOf) {
  if (index.used == 0) return -1;  // nothing held, maybe no places yet
  const uint8_t mark = MarkOf(key);
  const IndexSlot* const slots = Slots(index);
  for (uint32_t group = key & index.groupMask;; group = (group + 1) & index.groupMask) {
    const uint8_t* const marks = index.marks.bytes + group * kGroup;
    for (unsigned match = MatchMarks(marks, mark); match != 0; match &= match - 1) {
      const IndexSlot entry = slots[group * kGroup + static_cast<unsigned>(__builtin_ctz(match))];
      const Spot spot = spotOf(static_cast<int32_t>(entry));
      if (spot.length == length && SameText(pool + spot.start, text, length)) return static_cast<int32_t>(entry);
    }
    if (MatchMarks(marks, 0) != 0) return -1;  // a free place ends the search
  }
}

// Puts entry (whose side-1 phrase has the key) into the index, which holds
// the entries before it (0 to entry - 1) and not its phrase. An index that
// grows is built anew from those entries' keys, which keyOf(table, entry)
// gives. False when the system has no memory for a grown index (it is
// empty then).
using KeyOfEntry = uint32_t (*)(const void* table, uint32_t entry);
[[nodiscard]] bool AddToIndex(Index& index, int32_t entry, uint32_t key, KeyOfEntry keyOf, const void* table);
// Empties the index and gives its memory back.
void ReleaseIndex(Index& index);

}  // namespace phrase_index
