// The translation memory: the index of trigrams, built on threads side by
// side, and the query that ranks the phrases seen by it and measures the
// best.
#include "suggest/memory.h"

#include <algorithm>
#include <bit>
#include <cstring>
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

// Bits of the bucket number for an index of `phrases` phrases: about 16
// indexed trigrams per bucket for phrases of a few words, 2^10 to 2^16
// buckets.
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

// Appends a new chunk to bucket b's list.
bool add_chunk(Shard& shard, PostingList& list) {
  const auto chunk = static_cast<uint32_t>(shard.chunks.size());
  if (!Append(shard.chunks, PostingChunk{}) || !Append(shard.next, uint32_t{0})) return false;
  if (list.head == 0) {
    list.head = chunk + 1;
  } else {
    shard.next[list.tail - 1] = chunk + 1;
  }
  list.tail = chunk + 1;
  return true;
}

// Makes room for n more chunks in a shard, the room at least doubled when
// it grows.
bool reserve_chunks(Shard& shard, size_t n) {
  const size_t chunks = shard.chunks.size() + n;
  const auto grow = [](platform::MappedBlock& block, size_t bytes) {
    return bytes <= block.size || platform::GrowBlock(block, std::max(bytes, 2 * block.size));
  };
  return grow(shard.chunks.block, chunks * sizeof(PostingChunk)) && grow(shard.next.block, chunks * sizeof(uint32_t));
}

// Appends id (above every id of the list) to bucket b's list.
bool add_posting(Shard& shard, Bucket b, uint32_t id) {
  PostingList& list = shard.lists[b];
  uint32_t value = id + 1 - list.last;
  list.last = id + 1;
  uint8_t bytes[5];
  size_t n = 0;
  while (value >= 0x80) {
    bytes[n++] = static_cast<uint8_t>(value | 0x80);
    value >>= 7;
  }
  bytes[n++] = static_cast<uint8_t>(value);
  for (size_t k = 0; k < n;) {
    const size_t at = list.bytes % kChunkBytes;
    if (at == 0 && !add_chunk(shard, list)) return false;
    const size_t fits = std::min(n - k, kChunkBytes - at);
    std::memcpy(shard.chunks[list.tail - 1].bytes + at, bytes + k, fits);
    list.bytes += static_cast<uint32_t>(fits);
    k += fits;
  }
  return true;
}

// Fills a shard with the phrases from .. to - 1, their lengths into length.
// The phrases go in in batches: first their buckets, each bucket's list
// fetched into the cache meanwhile, then the chunks the lists end in, and
// only then the postings, so that the waits for memory overlap rather than
// come one after the other.
bool fill_shard(Shard& shard, uint32_t from, uint32_t to, const PhraseText& text, int bits, uint16_t* length) {
  constexpr uint32_t kBatch = 64;
  shard.lists.assign(size_t{1} << bits, PostingList{});
  Scratch s;
  std::string room;
  std::vector<Bucket> buckets;
  std::vector<uint32_t> ends;  // per phrase of the batch the end of its buckets
  for (uint32_t first = from; first < to; first += kBatch) {
    const uint32_t last = std::min(to, first + kBatch);
    buckets.clear();
    ends.clear();
    for (uint32_t id = first; id < last; ++id) {
      mark_folded(text(id, room), s);
      length[id] = length_of(s);
      const size_t before = buckets.size();
      phrase_buckets(s, false, bits, buckets);
      for (size_t k = before; k < buckets.size(); ++k) __builtin_prefetch(&shard.lists[buckets[k]], 1);
      ends.push_back(static_cast<uint32_t>(buckets.size()));
    }
    // The chunk a posting goes to is fetched a few postings ahead.
    constexpr size_t kAhead = 16;
    const auto fetch = [&](size_t k) {
      const PostingList& list = shard.lists[buckets[k]];
      if (list.tail != 0) __builtin_prefetch(shard.chunks[list.tail - 1].bytes + list.bytes % kChunkBytes, 1);
    };
    for (size_t k = 0; k < kAhead && k < buckets.size(); ++k) fetch(k);
    size_t k = 0;
    for (uint32_t id = first; id < last; ++id) {
      for (; k < ends[id - first]; ++k) {
        if (k + kAhead < buckets.size()) fetch(k + kAhead);
        if (!add_posting(shard, buckets[k], id)) return false;
      }
    }
  }
  return true;
}

// A bucket's posting list in a shard, read id by id.
struct ListReader {
  const Shard& shard;
  const PostingList& list;
  uint32_t chunk = list.head;
  uint32_t read = 0;
  uint32_t id_plus_one = 0;
  uint8_t byte() {
    if (read % kChunkBytes == 0 && read != 0) chunk = shard.next[chunk - 1];
    return shard.chunks[chunk - 1].bytes[read++ % kChunkBytes];
  }
  bool next(uint32_t& id) {
    if (read == list.bytes) return false;
    uint32_t value = 0;
    int shift = 0;
    uint8_t b;
    while ((b = byte()) & 0x80) {
      value |= static_cast<uint32_t>(b & 0x7F) << shift;
      shift += 7;
    }
    value |= static_cast<uint32_t>(b) << shift;
    id_plus_one += value;
    id = id_plus_one - 1;
    return true;
  }
};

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
  // Room for a new chunk per posting first, so that the phrase goes into
  // every list or into none.
  Shard& shard = memory.shards.back();
  if (!reserve_chunks(shard, buckets.size())) return false;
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
    for (const Shard& shard : memory.shards) bytes += shard.lists[b].bytes;
    if (bytes != 0) by_size.emplace_back(bytes, b);
  }
  std::sort(by_size.begin(), by_size.end());
  size_t read = 0;
  for (const auto& [bytes, b] : by_size) {
    if (read != 0 && read + bytes > kQueryBytes) break;
    const bool open = read < kOpenBytes;
    read += bytes;
    for (const Shard& shard : memory.shards) {
      ListReader list{shard, shard.lists[b]};
      uint32_t id;
      if (open) {
        while (list.next(id)) {
          if (shared[id] == 0) seen.push_back(id);
          if (shared[id] != 0xFFFF) ++shared[id];
        }
      } else {
        while (list.next(id))
          if (shared[id] != 0 && shared[id] != 0xFFFF) ++shared[id];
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
    bytes += sizeof(Shard) + shard.chunks.block.size + shard.next.block.size +
             shard.lists.capacity() * sizeof(PostingList);
  return bytes;
}

}  // namespace suggest
