// PhraseTable: the dictionary in memory. Side 1 is the phrase looked up in
// this run, side 2 its translation. Phrase texts live end to end in two pools
// that grow as needed up to maxSize characters each; each entry is a small
// fixed record in a bucket list of 2001 buckets, newest first.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/codepage.h"
#include "translate/long_string.h"
#include "translate/phrase_index.h"

inline constexpr int kBuckets = 2001;

struct TextPool {
  uint32_t count = 0;          // characters in use, 0..maxSize
  std::vector<uint8_t> chars;  // positions 1..count (index 0 unused), then room; empty once released
};

struct PairRef {
  std::array<uint16_t, 3> length{};  // index 1 and 2: sides
  std::array<uint32_t, 3> start{};   // index 1 and 2: first position in the side's pool
};

struct PhraseEntry {
  int32_t next = -1;  // index into PhraseTable::entries, -1 at the end
  PairRef ref;
};

struct PhraseTable {
  platform::CodePage codePage = platform::CodePage::Cp437;  // of the phrases: the run's
  std::array<int32_t, kBuckets> bucketHeads;  // -1 for an empty bucket
  std::vector<PhraseEntry> entries;
  TextPool pool1;
  TextPool pool2;
  // Every entry again, placed by the fingerprint of its side-1 phrase (open
  // addressing: from its home place on to the first free one), so that
  // FindPhrase looks at one or two places instead of walking a bucket.
  // Since side-1 phrases are unique, it finds the entry the bucket walk
  // would. The size is a power of two, and at most half the places are used.
  std::vector<phrase_index::IndexSlot> index;
  uint16_t longest = 0;  // the length of the longest side-1 phrase
};

// Makes both pools ready and empties the buckets.
void InitPhraseTable(PhraseTable& table);
// Releases both pools.
void ReleasePhraseTable(PhraseTable& table);

// wordChars: the characters that count for the hash (and for words).
// The bucket of a phrase: from the first and the last word character of
// positions 2..length ("Z" and "A" when there is none).
uint16_t HashPhrase(const LongString& phrase, platform::CodePage cp = platform::CodePage::Cp437);
bool PhraseEquals(const LongString& a, const LongString& b);
// Equal phrases have equal fingerprints; from the length and at most the
// first and last 8 characters, so it costs the same for any length. A phrase
// of up to 8 characters is its own fingerprint (its characters, the first in
// the lowest byte, zeros after the last), so phrases of the same length up to
// 8 are equal exactly when their fingerprints are.
uint64_t PhraseFingerprint(const LongString& phrase);
// Adds the pair unless side 1 already holds an equal phrase. False, with the
// table unchanged, when a pool would overflow (the caller reports it).
[[nodiscard]] bool AddPhrase(PhraseTable& table, const LongString& phrase1, const LongString& phrase2);
uint16_t BucketLength(const PhraseTable& table, uint16_t bucket);
PairRef GetEntry(const PhraseTable& table, uint16_t n, uint16_t bucket);
LongString EntryPhrase(const PhraseTable& table, const PairRef& ref, int side);
// Appends both phrases to their pools. False, with the pools unchanged, when
// one would overflow.
[[nodiscard]] bool StorePair(PhraseTable& table, const LongString& phrase1, const LongString& phrase2,
                             PairRef& ref);
// The entries every run starts with besides the dictionary's: punctuation,
// digits, brackets and runs of 1 to 30 blanks, each its own translation.
// False when a pool would overflow.
[[nodiscard]] bool AddBuiltinEntries(PhraseTable& table);
// Lookup in one walk of the bucket: the entry whose side 1 equals text, or
// null. The same entry as the walk GetEntry(1..BucketLength) with PhraseEquals.
// The pointer is valid until the next AddPhrase.
const PhraseEntry* FindPhrase(const PhraseTable& table, const LongString& text);

// Whether side 1 holds the phrase of the length characters at text (at
// least 8 characters from text on must be readable): an AddPhrase of it
// would change nothing. Inline, since reading a long dictionary asks this
// for every pair it meets.
inline bool HoldsPhrase(const PhraseTable& table, const uint8_t* text, uint16_t length) {
  using namespace phrase_index;
  return FindInIndex(table.index, table.pool1.chars.data(), text, length, TextFingerprint(text, length)) >= 0;
}
