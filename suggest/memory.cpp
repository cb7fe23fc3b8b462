// The translation memory: phrases kept folded, their index of trigrams, and
// the query that ranks the phrases seen by it and measures the best.
#include "suggest/memory.h"

#include <algorithm>
#include <bit>

#include "suggest/similarity.h"

namespace suggest {

namespace {

// The marks before a phrase's first character and after its last.
constexpr char32_t kStartMark = 0x02;
constexpr char32_t kEndMark = 0x03;
// What a character 0 of a phrase is kept as: phrase_code.h has no code for
// it. A value fold_text makes of nothing else.
constexpr char32_t kZeroStandIn = 0x110000;
// Every kStep-th trigram of a phrase is indexed (and its last).
constexpr size_t kStep = 3;
// Phrases per entry of PhraseStore::starts.
constexpr size_t kGroup = 4;
// Phrases whose pairs of characters are counted for the code of a store.
constexpr size_t kCodeSample = 16384;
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

// Bits of the bucket number for an index of phrases of `chars` characters in
// all: about 16 indexed trigrams per bucket, 2^10 to 2^16 buckets.
int bits_for(size_t chars) {
  const size_t wanted = chars / kStep / 16;
  return std::clamp(static_cast<int>(std::bit_width(wanted)), 10, kBucketBits);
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
// marks, a phrase in the code, and a bit for each bucket a phrase took.
struct Scratch {
  std::vector<char32_t> room;
  size_t size = 0;
  std::vector<char> bytes;
  std::vector<uint64_t> taken = std::vector<uint64_t>((size_t{1} << kBucketBits) / 64, 0);
  std::u32string_view marked() const { return {room.data(), size}; }
  std::u32string_view chars() const { return {room.data() + 1, size - 2}; }
  char32_t* make_room(size_t chars) {
    if (room.size() < chars + 2) room.resize(chars + 2);
    return room.data();
  }
};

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

// A phrase in UTF-8, folded, between the two marks.
void mark_folded(std::string_view utf8, Scratch& s) {
  char32_t* at = s.make_room(utf8.size());
  at[0] = kStartMark;
  const size_t n = fold_text(utf8, at + 1);
  std::replace(at + 1, at + 1 + n, char32_t{0}, kZeroStandIn);
  at[n + 1] = kEndMark;
  s.size = n + 2;
}

// A phrase of a store in its code, between the two marks.
void mark_stored(const PairCode& code, std::string_view bytes, Scratch& s) {
  char32_t* at = s.make_room(2 * bytes.size());
  at[0] = kStartMark;
  const size_t n = decode_phrase(code, bytes, at + 1);
  at[n + 1] = kEndMark;
  s.size = n + 2;
}

// Appends the phrase of s to a store.
void store_phrase(PhraseStore& store, const PairCode& code, Scratch& s) {
  if (store.length.size() % kGroup == 0) store.starts.push_back(static_cast<uint32_t>(store.text.size()));
  const std::u32string_view chars = s.chars();
  if (s.bytes.size() < 4 * chars.size() + 1) s.bytes.resize(4 * chars.size() + 1);
  const char* end = encode_phrase(code, chars, s.bytes.data());
  store.text.append(s.bytes.data(), static_cast<size_t>(end - s.bytes.data()));
  store.length.push_back(static_cast<uint16_t>(std::min<size_t>(chars.size(), 0xFFFF)));
}

// The bytes of phrase i of a store, without the zero after them (phrases
// are short: a loop finds the zeros sooner than a call).
std::string_view stored_phrase(const PhraseStore& store, size_t i) {
  const char* at = store.text.data() + store.starts[i / kGroup];
  for (size_t skip = i % kGroup; skip > 0; --skip) {
    while (*at != '\0') ++at;
    ++at;
  }
  const char* stop = at;
  while (*stop != '\0') ++stop;
  return {at, static_cast<size_t>(stop - at)};
}

uint32_t varint_size(uint32_t value) {
  return 1 + (value >= 1U << 7) + (value >= 1U << 14) + (value >= 1U << 21) + (value >= 1U << 28);
}

uint8_t* put_varint(uint8_t* out, uint32_t value) {
  while (value >= 0x80) {
    *out++ = static_cast<uint8_t>(value | 0x80);
    value >>= 7;
  }
  *out++ = static_cast<uint8_t>(value);
  return out;
}

// The buckets of every phrase: those of phrase i are keys[first[i] ..
// first[i + 1] - 1].
struct PhraseKeys {
  std::vector<Bucket> keys;
  std::vector<uint32_t> first{0};
};

// A bucket's posting list as it is built: first its bytes, then where its
// next id goes.
struct ListSlot {
  uint32_t last = 0;  // id + 1 of the list's last phrase so far
  uint32_t at = 0;
};

// Adds phrase id's buckets to the bytes of their lists.
void count_bytes(std::vector<ListSlot>& slots, uint32_t id, const Bucket* keys, const Bucket* end) {
  for (; keys < end; ++keys) {
    ListSlot& slot = slots[*keys];
    slot.at += varint_size(id + 1 - slot.last);
    slot.last = id + 1;
  }
}

// Writes the posting lists, their bytes counted: each holds id + 1 of its
// first phrase, then the differences from one id to the next.
void build_lists(Memory& memory, const PhraseKeys& pk, std::vector<ListSlot>& slots) {
  const size_t buckets = slots.size();
  const size_t phrases = pk.first.size() - 1;
  std::vector<uint32_t> lists(buckets + 1);
  uint32_t total = 0;
  for (size_t b = 0; b < buckets; ++b) {
    lists[b] = total;
    total += slots[b].at;
    slots[b] = ListSlot{0, lists[b]};
  }
  lists[buckets] = total;
  std::vector<uint8_t> postings(total);
  for (size_t i = 0; i < phrases; ++i) {
    const auto id = static_cast<uint32_t>(i + 1);
    for (size_t k = pk.first[i]; k < pk.first[i + 1]; ++k) {
      ListSlot& slot = slots[pk.keys[k]];
      slot.at = static_cast<uint32_t>(put_varint(postings.data() + slot.at, id - slot.last) - postings.data());
      slot.last = id;
    }
  }
  memory.lists = std::move(lists);
  memory.postings = std::move(postings);
}

// Fills an empty store and the index from `count` phrases, each given by
// mark(i, scratch) between its marks, which returns the bytes it read; `bytes`
// is their bytes in all.
template <typename Mark>
void build_all(Memory& memory, size_t count, size_t bytes, Mark mark) {
  // The code from the pairs of a sample, and the bytes of the store as the
  // sample takes them in it.
  Scratch s;
  std::vector<uint32_t> pairs(128 * 128, 0);
  const size_t every = std::max<size_t>(1, count / kCodeSample);
  for (size_t i = 0; i < count; i += every) {
    mark(i, s);
    count_pairs(s.chars(), pairs);
  }
  PairCode code = pair_code(pairs);
  size_t sample_read = 0;
  PhraseStore sample;
  for (size_t i = 0; i < count; i += every) {
    sample_read += mark(i, s);
    store_phrase(sample, code, s);
  }
  const size_t sample_stored = sample.text.size();
  const size_t room = sample_read == 0 ? bytes + count : bytes * sample_stored / sample_read;
  const int bits = bits_for(bytes);

  PhraseStore store;
  store.text.reserve(room + room / 64 + 64);
  store.starts.reserve(count / kGroup + 1);
  store.length.reserve(count);
  PhraseKeys pk;
  pk.keys.reserve(bytes / kStep + 2 * count);
  pk.first.reserve(count + 1);
  std::vector<ListSlot> slots(size_t{1} << bits);
  for (size_t i = 0; i < count; ++i) {
    mark(i, s);
    store_phrase(store, code, s);
    phrase_buckets(s, false, bits, pk.keys);
    count_bytes(slots, static_cast<uint32_t>(i), pk.keys.data() + pk.first.back(), pk.keys.data() + pk.keys.size());
    pk.first.push_back(static_cast<uint32_t>(pk.keys.size()));
  }
  if (store.text.capacity() > store.text.size() + store.text.size() / 16 + 64) store.text.shrink_to_fit();

  memory.indexed = std::move(store);
  memory.code = std::move(code);
  memory.bucket_bits = bits;
  memory.later = PhraseStore{};
  memory.later_lists.clear();
  build_lists(memory, pk, slots);
}

// Builds the index anew over every phrase, those added later too.
void rebuild(Memory& memory) {
  Memory old = std::move(memory);
  memory = Memory{};
  const size_t indexed = old.indexed.length.size();
  const size_t count = indexed + old.later.length.size();
  build_all(memory, count, old.indexed.text.size() + old.later.text.size(), [&old, indexed](size_t i, Scratch& s) {
    const std::string_view bytes = i < indexed ? stored_phrase(old.indexed, i) : stored_phrase(old.later, i - indexed);
    mark_stored(old.code, bytes, s);
    return bytes.size() + 1;
  });
}

const PhraseStore& store_of(const Memory& memory, uint32_t& id) {
  const auto indexed = static_cast<uint32_t>(memory.indexed.length.size());
  if (id < indexed) return memory.indexed;
  id -= indexed;
  return memory.later;
}

// A bucket's posting list in the index, read id by id.
struct ListReader {
  const uint8_t* at;
  const uint8_t* end;
  uint32_t id_plus_one = 0;
  bool next(uint32_t& id) {
    if (at == end) return false;
    uint32_t value = 0;
    int shift = 0;
    while (*at & 0x80) {
      value |= static_cast<uint32_t>(*at++ & 0x7F) << shift;
      shift += 7;
    }
    value |= static_cast<uint32_t>(*at++) << shift;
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

uint32_t memory_size(const Memory& memory) {
  return static_cast<uint32_t>(memory.indexed.length.size() + memory.later.length.size());
}

bool memory_build(Memory& memory, std::span<const MemoryPhrase> phrases) {
  memory = Memory{};
  size_t bytes = 0;
  for (size_t i = 0; i < phrases.size(); ++i) {
    if (phrases[i].id != i) return false;
    bytes += phrases[i].text.size();
  }
  build_all(memory, phrases.size(), bytes, [phrases](size_t i, Scratch& s) {
    mark_folded(phrases[i].text, s);
    return phrases[i].text.size();
  });
  return true;
}

bool memory_add(Memory& memory, uint32_t id, std::string_view text) {
  if (id != memory_size(memory)) return false;
  Scratch s;
  mark_folded(text, s);
  store_phrase(memory.later, memory.code, s);
  std::vector<Bucket> buckets;
  phrase_buckets(s, false, memory.bucket_bits, buckets);
  for (Bucket b : buckets) memory.later_lists[b].push_back(id);
  if (memory.later.length.size() > std::max(kLaterPhrases, memory.indexed.length.size() / 4)) rebuild(memory);
  return true;
}

std::vector<MemoryMatch> memory_query(const Memory& memory, std::string_view from, size_t count) {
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
  auto see = [&](uint32_t id) {
    if (shared[id] == 0) seen.push_back(id);
    if (shared[id] != 0xFFFF) ++shared[id];
  };
  auto count_seen = [&](uint32_t id) {
    if (shared[id] != 0 && shared[id] != 0xFFFF) ++shared[id];
  };
  if (!memory.lists.empty()) {
    std::vector<std::pair<uint32_t, Bucket>> by_size;  // bytes, bucket
    for (Bucket b : buckets) {
      const uint32_t bytes = memory.lists[b + 1] - memory.lists[b];
      if (bytes != 0) by_size.emplace_back(bytes, b);
    }
    std::sort(by_size.begin(), by_size.end());
    size_t read = 0;
    for (const auto& [bytes, b] : by_size) {
      if (read != 0 && read + bytes > kQueryBytes) break;
      const bool open = read < kOpenBytes;
      read += bytes;
      ListReader list{memory.postings.data() + memory.lists[b], memory.postings.data() + memory.lists[b + 1]};
      uint32_t id;
      if (open) {
        while (list.next(id)) see(id);
      } else {
        while (list.next(id)) count_seen(id);
      }
    }
  }
  for (Bucket b : buckets) {
    auto it = memory.later_lists.find(b);
    if (it != memory.later_lists.end())
      for (uint32_t id : it->second) see(id);
  }

  // Ranked by the share of trigrams both hold, as estimated from the indexed
  // ones: shared / indexed of the phrase's, times the phrase's share of the
  // characters of both. A likeness of kLeastLikeness needs the shorter phrase
  // to have at least 3/7 of the longer one's characters.
  std::vector<Candidate> candidates;
  for (uint32_t id : seen) {
    uint32_t local = id;
    const PhraseStore& store = store_of(memory, local);
    const size_t other = store.length[local];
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
  size_t steps = 0;
  for (const Candidate& candidate : candidates) {
    uint32_t local = candidate.id;
    const PhraseStore& store = store_of(memory, local);
    const size_t other = store.length[local];
    steps += (std::min(length, other) / 64 + 1) * std::max(length, other);
    if (steps > kMeasureSteps && &candidate != &candidates.front()) break;
    mark_stored(memory.code, stored_phrase(store, local), s);
    const std::u32string_view text = s.chars();
    const size_t common =
        masks.words <= 1 || text.size() >= length ? common_characters(masks, text) : common_characters(text, query);
    const int percent = likeness_percent(common, length, text.size());
    if (percent >= kLeastLikeness) matches.push_back({candidate.id, percent});
  }
  std::sort(matches.begin(), matches.end(), [](const MemoryMatch& a, const MemoryMatch& b) {
    return a.percent != b.percent ? a.percent > b.percent : a.id > b.id;
  });
  if (matches.size() > count) matches.resize(count);
  return matches;
}

size_t memory_bytes(const Memory& memory) {
  auto store_bytes = [](const PhraseStore& s) {
    return s.text.capacity() + s.starts.capacity() * sizeof(uint32_t) + s.length.capacity() * sizeof(uint16_t);
  };
  size_t bytes = sizeof(Memory) + store_bytes(memory.indexed) + store_bytes(memory.later) +
                 memory.code.byte_of.capacity() + memory.lists.capacity() * sizeof(uint32_t) +
                 memory.postings.capacity();
  bytes += memory.later_lists.bucket_count() * sizeof(void*);
  for (const auto& [bucket, ids] : memory.later_lists) bytes += 4 * sizeof(void*) + ids.capacity() * sizeof(uint32_t);
  return bytes;
}

}  // namespace suggest
