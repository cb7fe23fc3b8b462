// The translation memory: the side-1 phrases of the dictionary in use,
// indexed so that the phrases most like a given one are found without
// measuring it against every phrase.
//
// The memory keeps no copy of the phrases: whoever owns them gives their
// text (PhraseText) when the index is built and when a query measures the
// phrases it found. Each phrase is read with letter case removed
// (fold_text) and indexed by some of its trigrams: three characters in a
// row of the phrase with a mark before its first character and one after
// its last, every third one from the start, and the last. A query looks up
// all trigrams of its phrase, the rarest first, so a phrase that shares five
// characters in a row with it (the marks counted) is seen unless all the
// lists that would show it are among the longest, which a query reads only
// so far. The phrases seen that are long enough and short enough for the
// least likeness are ranked by the share of their trigrams the query holds;
// the best kCandidates of them are measured exactly (similarity.h).
//
// Trigrams fall into buckets. A bucket's posting list holds the ids of its
// phrases ascending, each as its difference from the one before, in blocks
// written one after the other to a log; so a list grows in place, and a
// phrase added later is found like the others. The
// ids fall into ranges (shards) whose lists are built side by side on
// threads of their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mapped_block.h"

namespace suggest {

// Likeness in per cent a phrase needs to be suggested.
inline constexpr int kLeastLikeness = 60;
// Phrases measured exactly per query, at most.
inline constexpr size_t kCandidates = 2000;

// The text of phrase `id` in UTF-8: a view of bytes that stay as they are
// while the memory is in use, or of `room`, which it may fill. Called on
// several threads at once while the index is built.
using PhraseText = std::function<std::string_view(uint32_t id, std::string& room)>;

// A phrase found: its id and how alike it is to the one asked for, in per
// cent rounded down.
struct MemoryMatch {
  uint32_t id = 0;
  int percent = 0;
  bool operator==(const MemoryMatch&) const = default;
};

// The number of a bucket of trigrams.
using Bucket = uint16_t;
inline constexpr int kBucketBits = 16;  // at most

// A bucket's posting list, as 16-bit units: for each phrase, ascending,
// the difference of its id from the one before (the first id's from -1),
// or where that is 65535 or more, 65535 and then the id + 1 in two units,
// the low one first. Its last units lie in the list itself, those before
// in blocks of its shard's log, each block after the list's block before
// it: so most postings go where the list's other fields are, and the rest
// to the end of the log, never to a place far off.
inline constexpr size_t kBlockUnits = 8;

struct PostingList {
  uint32_t tail = 0;   // where its last block starts in the log + 1, 0 for none
  uint32_t last = 0;   // id + 1 of its last phrase
  uint32_t units = 0;  // its units in all; those from units / 8 * 8 on are pending
  uint32_t spare = 0;
  uint16_t pending[kBlockUnits] = {};
};

// A block of the log: where the list's block before starts + 1 (0 for
// none), then kBlockUnits units.
struct PostingBlock {
  uint32_t before;
  uint16_t units[kBlockUnits];
};

// The posting lists of a range of ids. Shards built side by side keep to
// cache lines of their own.
struct alignas(64) Shard {
  platform::MappedArray<PostingBlock> log;
  std::vector<PostingList> lists;  // per bucket
};

struct Memory {
  int bucket_bits = 10;          // trigrams fall into 2^bucket_bits buckets
  std::vector<uint16_t> length;  // per phrase its characters (65535 for more)
  std::vector<Shard> shards;     // by their ids ascending; phrases added later go to the last
};

// The phrases' count: the id the next phrase must have.
uint32_t memory_size(const Memory& memory);

// Makes memory the index of the phrases 0 .. count - 1, given by text, on up
// to `threads` threads. False, with memory empty, when the system has not
// the memory for it.
bool memory_build(Memory& memory, uint32_t count, const PhraseText& text, unsigned threads = 2);

// Adds a phrase after those there are; its id must be memory_size(memory)
// (false, with nothing added, when it is not, or when the system has not
// the memory for it). It is found from then on.
bool memory_add(Memory& memory, uint32_t id, std::string_view text);

// The phrases most like `from` (UTF-8), at most `count`, of at least
// kLeastLikeness per cent: the most alike first, of equally alike ones the
// newest (the larger id). Nothing for an empty phrase. A thread that asks
// keeps two bytes per phrase for counting from then on.
std::vector<MemoryMatch> memory_query(const Memory& memory, std::string_view from, const PhraseText& text,
                                      size_t count = 3);

// The bytes memory holds, for measuring it: its arrays' capacities, of its
// logs the blocks written (the pages behind them are never touched).
size_t memory_bytes(const Memory& memory);

}  // namespace suggest
