// The translation memory: the side-1 phrases of the dictionary in use,
// indexed so that the phrases most like a given one are found without
// measuring it against every phrase.
//
// Each phrase is kept with letter case removed (fold_text), in the compact
// code of phrase_code.h, and indexed by some of its trigrams: three
// characters in a row of the phrase with a mark before its first character
// and one after its last, every third one from the start, and the last. A
// query looks up all trigrams of its phrase, the rarest first, so a phrase
// that shares five characters in a row with it (the marks counted) is seen
// unless all the lists that would show it are among the longest, which a
// query reads only so far. The phrases seen that are long enough and short
// enough for the least likeness are ranked by the share of their trigrams
// the query holds; the best kCandidates of them are measured exactly
// (similarity.h).
//
// The index of the phrases given at once is compact: trigrams fall into
// buckets, and each bucket's ids are stored ascending, each as its difference
// from the one before in groups of 7 bits, the buckets end to end. Phrases
// added later go to a small list by bucket until there are many of them,
// when the whole index is built anew.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "suggest/phrase_code.h"

namespace suggest {

// Likeness in per cent a phrase needs to be suggested.
inline constexpr int kLeastLikeness = 60;
// Phrases measured exactly per query, at most.
inline constexpr size_t kCandidates = 2000;
// Phrases added after the index was built that are kept apart before the
// index is built anew: this many, or a quarter of the indexed ones if more.
inline constexpr size_t kLaterPhrases = 4096;

// A side-1 phrase of the dictionary: its id and its text in UTF-8.
struct MemoryPhrase {
  uint32_t id = 0;
  std::string_view text;
};

// A phrase found: its id and how alike it is to the one asked for, in per
// cent rounded down.
struct MemoryMatch {
  uint32_t id = 0;
  int percent = 0;
  bool operator==(const MemoryMatch&) const = default;
};

// Phrases with letter case removed, in the code of phrase_code.h, each
// ended by a zero byte.
struct PhraseStore {
  std::string text;
  std::vector<uint32_t> starts;  // the first byte of phrases 0, 4, 8, ...
  std::vector<uint16_t> length;  // per phrase its characters (65535 for more)
};

// The number of a bucket of trigrams.
using Bucket = uint16_t;
inline constexpr int kBucketBits = 16;  // at most

struct Memory {
  PairCode code;                  // of both stores: made for the indexed phrases
  PhraseStore indexed;            // ids 0 .. indexed.length.size() - 1
  int bucket_bits = kBucketBits;  // trigrams fall into 2^bucket_bits buckets
  std::vector<uint32_t> lists;    // per bucket its first byte in postings; one more at the end
  std::vector<uint8_t> postings;
  PhraseStore later;  // the ids after those, added since the index was built
  std::unordered_map<Bucket, std::vector<uint32_t>> later_lists;  // per bucket its ids, ascending
};

// The phrases' count: the id the next phrase must have.
uint32_t memory_size(const Memory& memory);

// Makes memory the index of phrases, whose ids are 0, 1, 2, ... in this
// order. False, with memory empty, when they are not.
bool memory_build(Memory& memory, std::span<const MemoryPhrase> phrases);

// Adds a phrase after those there are; its id must be memory_size(memory)
// (false, with nothing added, when it is not). It is found from then on.
bool memory_add(Memory& memory, uint32_t id, std::string_view text);

// The phrases most like `from` (UTF-8), at most `count`, of at least
// kLeastLikeness per cent: the most alike first, of equally alike ones the
// newest (the larger id). Nothing for an empty phrase. A thread that asks
// keeps two bytes per phrase for counting from then on.
std::vector<MemoryMatch> memory_query(const Memory& memory, std::string_view from, size_t count = 3);

// The bytes memory holds (its arrays' capacities), for measuring it.
size_t memory_bytes(const Memory& memory);

}  // namespace suggest
