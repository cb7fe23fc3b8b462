// PhraseTable: the dictionary in memory. Side 1 is the phrase looked up in
// this run, side 2 its translation. Phrase texts live end to end in two pools
// that grow as needed up to maxSize characters each; each entry is a small
// fixed record, kept in the order added. Lookups go through an index by the
// side-1 phrase's fingerprint; the dictionary file's order, bucket by bucket
// of the 2001 buckets of HashPhrase and newest first in each, is derived
// when it is needed (SortIntoBuckets).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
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
  PairRef ref;
};

struct PhraseTable {
  std::vector<PhraseEntry> entries;  // oldest first
  TextPool pool1;
  TextPool pool2;
  // Where each entry's side-1 phrase is found by its fingerprint (open
  // addressing: from its home place on to the first free one), so that
  // FindPhrase looks at one or two places. The size is a power of two, and
  // at most half the places are used.
  std::vector<phrase_index::IndexSlot> index;
  uint16_t longest = 0;  // the length of the longest side-1 phrase
};

// Makes both pools ready and empties the table.
void InitPhraseTable(PhraseTable& table);
// Releases both pools.
void ReleasePhraseTable(PhraseTable& table);

// wordChars: the characters that count for the hash (and for words).
// The bucket of a phrase: from the first and the last word character of
// positions 2..length ("Z" and "A" when there is none).
uint16_t HashPhrase(const LongString& phrase, platform::CodePage cp = platform::CodePage::Cp437);
uint16_t HashText(const uint8_t* text, uint16_t length, platform::CodePage cp);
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

// The entries in the dictionary file's order: bucket by bucket (HashPhrase
// of the side-1 phrase in the run's code page), newest first in each.
struct BucketOrder {
  std::vector<uint32_t> first;   // kBuckets + 1 positions in entries: bucket b is first[b]..first[b+1]-1
  std::vector<int32_t> entries;  // indexes into PhraseTable::entries
};
BucketOrder SortIntoBuckets(const PhraseTable& table, platform::CodePage cp);
size_t BucketLength(const BucketOrder& order, uint16_t bucket);
// The n-th entry of bucket from its newest (n from 1).
PairRef GetEntry(const PhraseTable& table, const BucketOrder& order, size_t n, uint16_t bucket);
LongString EntryPhrase(const PhraseTable& table, const PairRef& ref, int side);
// Appends both phrases to their pools. False, with the pools unchanged, when
// one would overflow.
[[nodiscard]] bool StorePair(PhraseTable& table, const LongString& phrase1, const LongString& phrase2,
                             PairRef& ref);
// The entries every run starts with besides the dictionary's: punctuation,
// digits, brackets and runs of 1 to 30 blanks, each its own translation.
// False when a pool would overflow.
[[nodiscard]] bool AddBuiltinEntries(PhraseTable& table);
// The entry whose side 1 equals text, or null. Side-1 phrases are unique,
// so it is the one entry of its bucket whose side 1 PhraseEquals text. The
// pointer is valid until the next AddPhrase.
const PhraseEntry* FindPhrase(const PhraseTable& table, const LongString& text);

// Whether side 1 holds the phrase of the length characters at text (at
// least 8 characters from text on must be readable): an AddPhrase of it
// would change nothing. Inline, since reading a long dictionary asks this
// for every pair it meets.
inline bool HoldsPhrase(const PhraseTable& table, const uint8_t* text, uint16_t length) {
  using namespace phrase_index;
  return FindInIndex(table.index, table.pool1.chars.data(), text, length, TextFingerprint(text, length)) >= 0;
}
