// PhraseTable: the dictionary in memory. Side 1 is the phrase looked up in
// this run, side 2 its translation. Phrase texts live end to end in two pools
// that grow as needed up to maxSize characters each; each entry is a small
// fixed record (where its two phrases stand), kept in the order added.
// Lookups go through an index by the side-1 phrase's key (phrase_index.h);
// the dictionary file's order, bucket by bucket of the 2001 buckets of
// HashPhrase and newest first in each, is derived when it is needed
// (SortIntoBuckets). Pools, entries and index are memory of their own from
// the system (mapped_block.h): a long dictionary costs its text, 12 bytes
// an entry and at most 12 bytes an entry in the index.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/codepage.h"
#include "translate/long_string.h"
#include "platform/mapped_block.h"
#include "translate/phrase_index.h"

inline constexpr int kBuckets = 2001;

struct TextPool {
  // Room a pool keeps behind its last character, so that 16 characters
  // from any text's start on may be read in one move.
  static constexpr size_t kSlack = 16;
  uint32_t count = 0;  // characters in use, 0..maxSize
  platform::MappedBlock chars;   // positions 1..count (index 0 unused), then room; empty once released
};

// A value for each side, sides 1 and 2.
template <typename T>
struct SideValues {
  T values[2]{};
  T& operator[](int side) { return values[side - 1]; }
  const T& operator[](int side) const { return values[side - 1]; }
};

struct PairRef {
  SideValues<uint32_t> start;   // index 1 and 2: first position in the side's pool
  SideValues<uint16_t> length;  // index 1 and 2: sides
};

struct PhraseEntry {
  PairRef ref;
};

struct PhraseTable {
  platform::MappedArray<PhraseEntry> entries;  // oldest first
  TextPool pool1;
  TextPool pool2;
  // Where each entry's side-1 phrase is found, so that FindPhrase looks at
  // one or two places.
  phrase_index::Index index;
  uint16_t longest = 0;  // the length of the longest side-1 phrase
};

// Makes both pools ready and empties the table.
void InitPhraseTable(PhraseTable& table);
// Gives the memory of pools, entries and index back; the table is empty.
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

// The entry whose side-1 phrase is the length characters at text (at least
// 8 characters from text on must be readable), whose key (phrase_index::
// TextKey) is given, or -1. Inline, since reading a long dictionary asks
// this for every pair it meets.
inline int32_t FindPhraseText(const PhraseTable& table, const uint8_t* text, uint16_t length, uint32_t key) {
  const PhraseEntry* const entries = table.entries.begin();
  return phrase_index::FindInIndex(table.index, table.pool1.chars.data(), text, length, key, [entries](int32_t e) {
    const PairRef& ref = entries[e].ref;
    return phrase_index::Spot{ref.start[1], ref.length[1]};
  });
}

// FindPhraseText for its commonest case first, straight: a phrase of up to
// 16 characters found at the first place of its home group that its mark
// agrees with. Anything else goes the whole way. The table's parts it
// looks at are taken once (TableView) and hold until the next AddPhrase.
struct TableView {
  const uint8_t* marks = nullptr;  // null: the index holds nothing
  const phrase_index::IndexSlot* slots = nullptr;
  const PhraseEntry* entries = nullptr;
  const uint8_t* pool1 = nullptr;
  uint32_t groupMask = 0;
};
inline TableView ViewOf(const PhraseTable& table) {
  TableView view;
  if (table.index.used == 0) return view;
  view.marks = table.index.marks.data();
  view.slots = phrase_index::Slots(table.index);
  view.entries = table.entries.begin();
  view.pool1 = table.pool1.chars.data();
  view.groupMask = table.index.groupMask;
  return view;
}
int32_t FindPhraseTextAnyWay(const PhraseTable& table, const uint8_t* text, uint16_t length, uint32_t key);
inline int32_t LookUpText(const PhraseTable& table, const TableView& view, const uint8_t* text, uint16_t length,
                          uint32_t key) {
  using namespace phrase_index;
  if (view.marks != nullptr && length <= 16) {
    const uint32_t group = key & view.groupMask;
    const unsigned match = MatchMarks(view.marks + group * kGroup, MarkOf(key));
    if (match != 0) {
      const IndexSlot entry = view.slots[group * kGroup + static_cast<unsigned>(__builtin_ctz(match))];
      const PairRef& ref = view.entries[entry].ref;
      if (ref.length[1] == length && SameShortText(view.pool1 + ref.start[1], text, length)) {
        return static_cast<int32_t>(entry);
      }
    }
  }
  return FindPhraseTextAnyWay(table, text, length, key);
}

// Whether side 1 holds the phrase of the length characters at text (at
// least 8 characters from text on must be readable): an AddPhrase of it
// would change nothing.
inline bool HoldsPhrase(const PhraseTable& table, const uint8_t* text, uint16_t length) {
  return FindPhraseText(table, text, length, phrase_index::TextKey(text, length)) >= 0;
}

// AddPhrase for a pair given as the bytes of its phrases, side 1 of which
// the table does not hold: its key is given. The 16 characters behind each
// text must be readable too (as behind a LongString's). False, with the
// table unchanged, when a pool would overflow.
[[nodiscard]] bool AddNewPair(PhraseTable& table, const uint8_t* text1, uint16_t length1, const uint8_t* text2,
                              uint16_t length2, uint32_t key);
