// The translation memory: the index of trigrams, built on threads side by
// side, and the query that ranks the phrases seen by it and measures the
// best.
#include "suggest/memory.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <span>
#include <system_error>
#include <thread>

#include "suggest/similarity.h"

namespace suggest {

namespace {

// The marks before a phrase's first character and after its last.
constexpr char32_t kStartMark = 0x02;
constexpr char32_t kEndMark = 0x03;
// What a character 0 of a phrase is counted as: a value fold_text makes of
// nothing else, so that it is no mark.
constexpr char32_t kZeroStandIn = 0x110000;
// Every kStep-th trigram of a phrase is indexed (and its last).
constexpr size_t kStep = 3;
// Phrases a shard is given at least: fewer are not worth a thread.
constexpr uint32_t kLeastPerShard = 16384;
// The bytes of posting lists a query reads, at most: the rarest trigrams'
// lists first, until one would go beyond; the rarest is always read. The
// phrases of the lists read while fewer than kOpenBytes were read are those
// ranked; the lists after that only add to their counts.
constexpr size_t kQueryBytes = 1 << 19;
constexpr size_t kOpenBytes = 1 << 16;
// The steps of measuring (64 characters of the shorter phrase against one of
// the longer) a query takes, at most, the best ranked first: typical phrases
// take one step per character, but two thousand alike phrases of 60,000
// characters would take minutes.
constexpr size_t kMeasureSteps = 50'000'000;

// Bits of the bucket number for an index of `phrases` phrases: some ten to
// twenty indexed trigrams a bucket for phrases of a few words, 2^10 to
// 2^16 buckets.
int bits_for(size_t phrases) {
  return std::clamp(static_cast<int>(std::bit_width(phrases)), 10, kBucketBits);
}

Bucket bucket_of(char32_t a, char32_t b, char32_t c, int bits) {
  uint64_t key = (uint64_t{a} << 42) ^ (uint64_t{b} << 21) ^ static_cast<uint64_t>(c);
  key ^= key >> 29;
  return static_cast<Bucket>((key * 0x9E3779B97F4A7C15ULL) >> (64 - bits));
}

// The trigrams of a phrase indexed: those from positions 0, kStep, 2 kStep,
// ... and the last.
size_t indexed_trigrams(size_t length) {
  if (length == 0) return 0;
  return (length + kStep - 1) / kStep + ((length - 1) % kStep != 0 ? 1 : 0);
}

// Room kept from phrase to phrase: a phrase's characters between the two
// marks, and a bit for each bucket a phrase took.
struct Scratch {
  std::vector<char32_t> room;
  size_t size = 0;
  std::vector<uint64_t> taken = std::vector<uint64_t>((size_t{1} << kBucketBits) / 64, 0);
  std::u32string_view marked() const { return {room.data(), size}; }
  std::u32string_view chars() const { return {room.data() + 1, size - 2}; }
};

// A phrase in UTF-8, folded, between the two marks.
void mark_folded(std::string_view utf8, Scratch& s) {
  if (s.room.size() < utf8.size() + 2) s.room.resize(utf8.size() + 2);
  char32_t* at = s.room.data();
  at[0] = kStartMark;
  const size_t n = fold_text(utf8, at + 1);
  std::replace(at + 1, at + 1 + n, char32_t{0}, kZeroStandIn);
  at[n + 1] = kEndMark;
  s.size = n + 2;
}

// Appends the buckets of the trigrams of the phrase of s (all of them, or
// those indexed), each once.
void phrase_buckets(Scratch& s, bool all, int bits, std::vector<Bucket>& out) {
  const std::u32string_view marked = s.marked();
  if (marked.size() < 3) return;
  const size_t length = marked.size() - 2;
  const size_t first = out.size();
  auto add = [&](size_t p) {
    const Bucket b = bucket_of(marked[p], marked[p + 1], marked[p + 2], bits);
    uint64_t& word = s.taken[b / 64];
    const uint64_t bit = uint64_t{1} << (b % 64);
    if ((word & bit) == 0) {
      word |= bit;
      out.push_back(b);
    }
  };
  for (size_t p = 0; p < length; p += all ? 1 : kStep) add(p);
  if (!all && (length - 1) % kStep != 0) add(length - 1);
  for (size_t k = first; k < out.size(); ++k) s.taken[out[k] / 64] = 0;
}

uint16_t length_of(const Scratch& s) { return static_cast<uint16_t>(std::min<size_t>(s.size - 2, 0xFFFF)); }

// Appends the buckets of the indexed trigrams of a phrase in UTF-8, as
// mark_folded and phrase_buckets would but for a bucket taken twice, which
// the posting lists leave out anyway; returns its characters. A phrase of
// ASCII only, as most are, is read straight from its bytes.
size_t indexed_buckets(std::string_view utf8, Scratch& s, int bits, std::vector<Bucket>& out) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
  const size_t length = utf8.size();
  if (length == 0) return 0;
  if (s.room.size() < length + 2) s.room.resize(length + 2);
  char32_t* const marked = s.room.data();
  marked[0] = kStartMark;
  unsigned all = 0;
  for (size_t i = 0; i < length; ++i) {
    const unsigned c = bytes[i];
    all |= c;
    marked[i + 1] = c - 'A' < 26U ? c + 0x20 : c == 0 ? kZeroStandIn : c;
  }
  if (all >= 0x80) {
    mark_folded(utf8, s);
    phrase_buckets(s, false, bits, out);
    return s.size - 2;
  }
  marked[length + 1] = kEndMark;
  for (size_t p = 0; p < length; p += kStep) out.push_back(bucket_of(marked[p], marked[p + 1], marked[p + 2], bits));
  if ((length - 1) % kStep != 0)
    out.push_back(bucket_of(marked[length - 1], marked[length], marked[length + 1], bits));
  return length;
}

// Moves a list's pending units to a new block at the end of the log.
[[gnu::noinline]] bool flush_pending(Shard& shard, PostingList& list) {
  PostingBlock block;
  block.before = list.tail;
  std::memcpy(block.units, list.pending, sizeof block.units);
  if (shard.log.size() >= UINT32_MAX || !Append(shard.log, block)) return false;
  list.tail = static_cast<uint32_t>(shard.log.size());
  return true;
}

[[gnu::always_inline]] inline bool put_unit(Shard& shard, PostingList& list, uint32_t unit) {
  list.pending[list.units % kBlockUnits] = static_cast<uint16_t>(unit);
  return ++list.units % kBlockUnits != 0 || flush_pending(shard, list);
}

// Appends id (not below any id of the list) to bucket b's list.
[[gnu::always_inline]] inline bool add_posting(Shard& shard, Bucket b, uint32_t id) {
  PostingList& list = shard.lists[b];
  if (list.last == id + 1) return true;  // the phrase's second trigram of the bucket
  const uint32_t difference = id + 1 - list.last;
  list.last = id + 1;
  if (difference < 0xFFFF) [[likely]]
    return put_unit(shard, list, difference);
  return put_unit(shard, list, 0xFFFF) && put_unit(shard, list, (id + 1) & 0xFFFF) &&
         put_unit(shard, list, (id + 1) >> 16);
}

// Fills a shard with the phrases from .. to - 1, their lengths into length.
// The phrases go in in batches: first their buckets, then the postings,
// each list fetched into the cache a few postings ahead, so that the waits
// for memory overlap rather than come one after the other.
bool fill_shard(Shard& shard, uint32_t from, uint32_t to, const PhraseText& text, int bits, uint16_t* length) {
  constexpr uint32_t kBatch = 64;
  shard.lists.assign(size_t{1} << bits, PostingList{});
  shard.log.block.huge_pages = false;
  Scratch s;
  std::string room;
  std::vector<Bucket> buckets;
  std::vector<uint32_t> ends;  // per phrase of the batch the end of its buckets
  for (uint32_t first = from; first < to; first += kBatch) {
    const uint32_t last = std::min(to, first + kBatch);
    buckets.clear();
    ends.clear();
    for (uint32_t id = first; id < last; ++id) {
      length[id] = static_cast<uint16_t>(std::min<size_t>(indexed_buckets(text(id, room), s, bits, buckets), 0xFFFF));
      ends.push_back(static_cast<uint32_t>(buckets.size()));
    }
    // Each posting's list fetched into the cache a few postings ahead.
    constexpr size_t kAhead = 8;
    for (size_t k = 0; k < kAhead && k < buckets.size(); ++k) __builtin_prefetch(&shard.lists[buckets[k]], 1);
    size_t k = 0;
    for (uint32_t id = first; id < last; ++id) {
      for (; k < ends[id - first]; ++k) {
        if (k + kAhead < buckets.size()) __builtin_prefetch(&shard.lists[buckets[k + kAhead]], 1);
        if (!add_posting(shard, buckets[k], id)) return false;
      }
    }
  }
  return true;
}

// The blocks of some posting lists of a shard, each list's from its first
// to its last. The lists' chains of blocks are followed side by side, a
// step of each in turn, so that the waits for memory overlap.
struct ListBlocks {
  std::vector<uint32_t> blocks;  // per list its blocks, end to end
  std::vector<uint32_t> first;   // per list where its blocks start in blocks; one more at the end
};

void gather_blocks(const Shard& shard, std::span<const Bucket> buckets, ListBlocks& out) {
  std::vector<uint32_t> at(buckets.size());  // per list the next block to take + 1
  out.first.assign(buckets.size() + 1, 0);
  size_t total = 0;
  for (size_t i = 0; i < buckets.size(); ++i) {
    const PostingList& list = shard.lists[buckets[i]];
    at[i] = list.tail;
    out.first[i] = static_cast<uint32_t>(total);
    total += list.units / kBlockUnits;
  }
  out.first[buckets.size()] = static_cast<uint32_t>(total);
  out.blocks.resize(total);
  std::vector<uint32_t> left(buckets.size());  // per list its blocks not yet taken
  for (size_t i = 0; i < buckets.size(); ++i) left[i] = out.first[i + 1] - out.first[i];
  for (bool more = true; more;) {
    more = false;
    for (size_t i = 0; i < buckets.size(); ++i) {
      if (left[i] == 0) continue;
      const uint32_t block = at[i] - 1;
      out.blocks[out.first[i] + --left[i]] = block;
      at[i] = shard.log[block].before;
      more = true;
    }
  }
}

// Calls f with each id of list i of the gathered ones, ascending.
template <typename F>
void for_each_id(const Shard& shard, const PostingList& list, const ListBlocks& gathered, size_t i, F f) {
  uint32_t id_plus_one = 0;
  int escape = 0;  // units still to come of an id written whole
  uint32_t low = 0;
  const auto take = [&](uint32_t unit) {
    if (escape == 0) {
      if (unit != 0xFFFF) {
        id_plus_one += unit;
        f(id_plus_one - 1);
      } else {
        escape = 2;
      }
    } else if (escape == 2) {
      low = unit;
      escape = 1;
    } else {
      id_plus_one = low | (unit << 16);
      escape = 0;
      f(id_plus_one - 1);
    }
  };
  for (uint32_t k = gathered.first[i]; k < gathered.first[i + 1]; ++k)
    for (const uint16_t unit : shard.log[gathered.blocks[k]].units) take(unit);
  for (uint32_t k = 0; k < list.units % kBlockUnits; ++k) take(list.pending[k]);
}

struct Candidate {
  uint32_t id;
  float rank;
};

// How many of each phrase's indexed trigrams a query holds, and the phrases
// counted: kept from query to query on each thread (a query counts for up to
// a million phrases), all zero again when a query is done.
struct Counts {
  std::vector<uint16_t> shared;
  std::vector<uint32_t> seen;
};
thread_local Counts counts;

// Makes the counts zero again at the end of a query.
struct CountsReset {
  ~CountsReset() {
    for (uint32_t id : counts.seen) counts.shared[id] = 0;
    counts.seen.clear();
  }
};

}  // namespace

uint32_t memory_size(const Memory& memory) { return static_cast<uint32_t>(memory.length.size()); }

bool memory_build(Memory& memory, uint32_t count, const PhraseText& text, unsigned threads) {
  memory = Memory{};
  memory.bucket_bits = bits_for(count);
  if (count == 0) return true;
  const uint32_t shards = std::clamp<uint32_t>(count / kLeastPerShard, 1, std::max(threads, 1U));
  memory.length.resize(count);
  memory.shards.resize(shards);
  std::vector<char> done(shards, 0);
  auto fill = [&](uint32_t k) {
    const auto from = static_cast<uint32_t>(uint64_t{count} * k / shards);
    const auto to = static_cast<uint32_t>(uint64_t{count} * (k + 1) / shards);
    done[k] = fill_shard(memory.shards[k], from, to, text, memory.bucket_bits, memory.length.data());
  };
  std::vector<std::thread> helpers;
  uint32_t k = 1;
  for (; k < shards; ++k) {
    try {
      helpers.emplace_back(fill, k);
    } catch (const std::system_error&) {
      break;  // no thread to be had: the rest on this one
    }
  }
  fill(0);
  for (uint32_t rest = k; rest < shards; ++rest) fill(rest);
  for (std::thread& helper : helpers) helper.join();
  if (std::find(done.begin(), done.end(), 0) != done.end()) {
    memory = Memory{};
    return false;
  }
  return true;
}

bool memory_add(Memory& memory, uint32_t id, std::string_view text) {
  if (id != memory_size(memory)) return false;
  if (memory.shards.empty()) {
    memory.shards.emplace_back();
    memory.shards.back().lists.assign(size_t{1} << memory.bucket_bits, PostingList{});
  }
  Scratch s;
  mark_folded(text, s);
  std::vector<Bucket> buckets;
  phrase_buckets(s, false, memory.bucket_bits, buckets);
  // Room for a new block per posting first (a posting takes at most three
  // units), so that the phrase goes into every list or into none.
  Shard& shard = memory.shards.back();
  const size_t blocks = shard.log.size() + buckets.size();
  if (blocks >= UINT32_MAX ||
      (blocks * sizeof(PostingBlock) > shard.log.block.size &&
       !platform::GrowBlock(shard.log.block, std::max(blocks * sizeof(PostingBlock), 2 * shard.log.block.size))))
    return false;
  memory.length.push_back(length_of(s));
  for (Bucket b : buckets) add_posting(shard, b, id);  // cannot fail now
  return true;
}

std::vector<MemoryMatch> memory_query(const Memory& memory, std::string_view from, const PhraseText& text,
                                      size_t count) {
  std::vector<MemoryMatch> matches;
  Scratch s;
  mark_folded(from, s);
  const size_t length = s.size - 2;
  if (length == 0 || count == 0) return matches;
  std::vector<Bucket> buckets;
  phrase_buckets(s, true, memory.bucket_bits, buckets);

  // How many of each phrase's indexed trigrams the query holds, for the
  // phrases seen in the rarest lists.
  const uint32_t phrases = memory_size(memory);
  if (counts.shared.size() < phrases) counts.shared.resize(phrases, 0);
  const CountsReset reset;
  std::vector<uint16_t>& shared = counts.shared;
  std::vector<uint32_t>& seen = counts.seen;
  std::vector<std::pair<uint32_t, Bucket>> by_size;  // bytes, bucket
  for (Bucket b : buckets) {
    uint32_t bytes = 0;
    for (const Shard& shard : memory.shards) bytes += 2 * shard.lists[b].units;
    if (bytes != 0) by_size.emplace_back(bytes, b);
  }
  std::sort(by_size.begin(), by_size.end());
  // The lists read: the rarest first, up to kQueryBytes; those before
  // kOpenBytes open.
  std::vector<Bucket> reading;
  size_t open = 0;
  size_t read = 0;
  for (const auto& [bytes, b] : by_size) {
    if (read != 0 && read + bytes > kQueryBytes) break;
    if (read < kOpenBytes) ++open;
    read += bytes;
    reading.push_back(b);
  }
  ListBlocks gathered;
  for (const Shard& shard : memory.shards) {
    gather_blocks(shard, reading, gathered);
    for (size_t i = 0; i < reading.size(); ++i) {
      const PostingList& list = shard.lists[reading[i]];
      if (i < open) {
        for_each_id(shard, list, gathered, i, [&](uint32_t id) {
          if (shared[id] == 0) seen.push_back(id);
          if (shared[id] != 0xFFFF) ++shared[id];
        });
      } else {
        for_each_id(shard, list, gathered, i, [&](uint32_t id) {
          if (shared[id] != 0 && shared[id] != 0xFFFF) ++shared[id];
        });
      }
    }
  }

  // Ranked by the share of trigrams both hold, as estimated from the indexed
  // ones: shared / indexed of the phrase's, times the phrase's share of the
  // characters of both. A likeness of kLeastLikeness needs the shorter phrase
  // to have at least 3/7 of the longer one's characters.
  std::vector<Candidate> candidates;
  for (uint32_t id : seen) {
    const size_t other = memory.length[id];
    if (7 * std::min(length, other) < 3 * std::max(length, other)) continue;
    const float rank = static_cast<float>(shared[id]) * static_cast<float>(other) /
                       (static_cast<float>(indexed_trigrams(other)) * static_cast<float>(length + other));
    candidates.push_back({id, rank});
  }
  auto better = [](const Candidate& a, const Candidate& b) { return a.rank != b.rank ? a.rank > b.rank : a.id > b.id; };
  if (candidates.size() > kCandidates) {
    std::nth_element(candidates.begin(), candidates.begin() + kCandidates, candidates.end(), better);
    candidates.resize(kCandidates);
  }
  std::sort(candidates.begin(), candidates.end(), better);

  const std::u32string query(s.chars());
  const CharMasks masks = char_masks(query);
  std::string room;
  size_t steps = 0;
  for (const Candidate& candidate : candidates) {
    const size_t other = memory.length[candidate.id];
    steps += (std::min(length, other) / 64 + 1) * std::max(length, other);
    if (steps > kMeasureSteps && &candidate != &candidates.front()) break;
    mark_folded(text(candidate.id, room), s);
    const std::u32string_view chars = s.chars();
    const size_t common =
        masks.words <= 1 || chars.size() >= length ? common_characters(masks, chars) : common_characters(chars, query);
    const int percent = likeness_percent(common, length, chars.size());
    if (percent >= kLeastLikeness) matches.push_back({candidate.id, percent});
  }
  std::sort(matches.begin(), matches.end(), [](const MemoryMatch& a, const MemoryMatch& b) {
    return a.percent != b.percent ? a.percent > b.percent : a.id > b.id;
  });
  if (matches.size() > count) matches.resize(count);
  return matches;
}

size_t memory_bytes(const Memory& memory) {
  size_t bytes = sizeof(Memory) + memory.length.capacity() * sizeof(uint16_t);
  for (const Shard& shard : memory.shards)
    bytes += sizeof(Shard) + shard.log.size() * sizeof(PostingBlock) + shard.lists.capacity() * sizeof(PostingList);
  return bytes;
}

}  // namespace suggest
