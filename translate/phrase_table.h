// PhraseTable: the dictionary in memory. Side 1 is the phrase looked up in
// this run, side 2 its translation. Phrase texts live end to end in two pools
// of maxSize characters; each entry is a small fixed record in a bucket list
// of 2001 buckets, newest first.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "translate/long_string.h"

struct Translator;

inline constexpr int kBuckets = 2001;

struct TextPool {
  uint16_t count = 0;                // characters in use, 0..maxSize
  std::unique_ptr<uint8_t[]> chars;  // positions 1..maxSize (index 0 unused)
};

struct PairRef {
  std::array<uint16_t, 3> length{};  // index 1 and 2: sides
  std::array<uint16_t, 3> start{};   // index 1 and 2: first position in the side's pool
};

struct PhraseEntry {
  int32_t next = -1;  // index into PhraseTable::entries, -1 at the end
  PairRef ref;
};

// What a lookup needs of one entry, kept together per bucket so that the
// walk of a bucket reads a few adjacent records instead of following links
// from one end of the entries to the other.
// A bucket's entry as a lookup sees it. The fingerprint (PhraseFingerprint)
// of the side-1 phrase lets a lookup compare texts only where it agrees.
struct BucketSlot {
  uint32_t fingerprint = 0;  // of the side-1 phrase
  int32_t entry = -1;        // index into PhraseTable::entries
  uint16_t length = 0;       // of the side-1 phrase
  uint16_t start = 0;        // of the side-1 phrase in pool 1
};

struct PhraseTable {
  std::array<int32_t, kBuckets> bucketHeads;  // -1 for an empty bucket
  std::vector<PhraseEntry> entries;
  TextPool pool1;
  TextPool pool2;
  // The entries of each bucket again, oldest first: FindPhrase walks them
  // from the back, which is the order of the bucket list.
  std::array<std::vector<BucketSlot>, kBuckets> slots;
};

// Allocates both pools and empties the buckets.
void InitPhraseTable(PhraseTable& table);
// Releases both pools.
void ReleasePhraseTable(PhraseTable& table);

// wordChars: the characters that count for the hash (and for words).
// The bucket of a phrase: from the first and the last word character of
// positions 2..length ("Z" and "A" when there is none).
uint16_t HashPhrase(const LongString& phrase);
bool PhraseEquals(const LongString& a, const LongString& b);
// Equal phrases have equal fingerprints; from the length and at most the
// first and last 8 characters, so it costs the same for any length.
uint32_t PhraseFingerprint(const LongString& phrase);
// Adds the pair unless side 1 already holds an equal phrase; FatalError 1 when
// a pool would overflow.
void AddPhrase(Translator& t, const LongString& phrase1, const LongString& phrase2);
uint16_t BucketLength(const PhraseTable& table, uint16_t bucket);
PairRef GetEntry(const PhraseTable& table, uint16_t n, uint16_t bucket);
LongString EntryPhrase(const PhraseTable& table, const PairRef& ref, int side);
PairRef StorePair(Translator& t, const LongString& phrase1, const LongString& phrase2);
void AddBuiltinEntries(Translator& t);
// Lookup in one walk of the bucket: the entry whose side 1 equals text, or
// null. The same entry as the walk GetEntry(1..BucketLength) with PhraseEquals.
// The pointer is valid until the next AddPhrase.
const PhraseEntry* FindPhrase(const PhraseTable& table, const LongString& text);
