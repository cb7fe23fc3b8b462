// The lookup index of the phrase table: where a side-1 phrase stands, found
// by its fingerprint. Inline, since reading a long dictionary looks up every
// pair it meets. It knows the table only as its index and its pool 1.
#pragma once

#include <endian.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "translate/long_string.h"

namespace phrase_index {

// One place of the lookup index: an entry's side-1 phrase as a lookup sees
// it. The fingerprint (TextFingerprint) lets a lookup compare texts only
// where it agrees, and not at all for phrases of up to 8 characters.
struct IndexSlot {
  uint64_t fingerprint = 0;  // of the side-1 phrase
  int32_t entry = -1;        // index into PhraseTable::entries; -1 for a free place
  uint16_t length = 0;       // of the side-1 phrase
  uint32_t start = 0;        // of the side-1 phrase in pool 1
};

// Phrases up to this length are their own fingerprint.
constexpr uint16_t kShortPhrase = 8;

// The first n (0..8) characters at text as one number, the first in the
// lowest byte, zeros after the last.
inline uint64_t ShortText(const uint8_t* text, uint16_t n) {
  if constexpr (maxSym >= 8) {
    // One load of 8 characters, those past the n-th masked off; a
    // LongString always holds 8 characters from position 1 on.
    uint64_t word;
    std::memcpy(&word, text, 8);
    const uint64_t mask = n >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * n)) - 1;
    return le64toh(word) & mask;
  } else {
    uint64_t word = 0;
    for (uint16_t i = 0; i < n; ++i) word |= uint64_t{text[i]} << (8 * i);
    return word;
  }
}

inline bool SameText(const uint8_t* a, const uint8_t* b, uint16_t length) {
  return std::memcmp(a, b, length) == 0;
}

// Whether the side-1 phrase of slot, at stored in pool 1, is the length
// characters at text, whose fingerprint is given.
inline bool SlotHolds(const IndexSlot& slot, const uint8_t* stored, const uint8_t* text, uint16_t length,
                      uint64_t fingerprint) {
  if (slot.fingerprint != fingerprint || slot.length != length) return false;
  return length <= kShortPhrase || SameText(stored, text, length);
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

// The first place of the index to look at for a phrase. The fingerprint of
// a short phrase is its plain text, so it is mixed (a multiply, the high
// bits taken) before it picks a place.
inline size_t HomePlace(const std::vector<IndexSlot>& index, uint64_t fingerprint, uint16_t length) {
  constexpr uint64_t kMix = 0x9E3779B97F4A7C15ull;
  const uint64_t mixed = ((fingerprint ^ length) * kMix) >> 32;
  return static_cast<size_t>(mixed) & (index.size() - 1);
}

// The entry whose side-1 phrase is the length characters at text, whose
// fingerprint is given, or -1; pool is the table's pool 1.
inline int32_t FindInIndex(const std::vector<IndexSlot>& index, const uint8_t* pool, const uint8_t* text,
                           uint16_t length, uint64_t fingerprint) {
  if (index.empty()) return -1;  // a table not yet initialised holds nothing
  // From the home place on; the phrase is absent at the first free place.
  for (size_t place = HomePlace(index, fingerprint, length); index[place].entry >= 0;
       place = (place + 1) & (index.size() - 1)) {
    const IndexSlot& slot = index[place];
    if (SlotHolds(slot, pool + slot.start, text, length, fingerprint)) return slot.entry;
  }
  return -1;
}

}  // namespace phrase_index
