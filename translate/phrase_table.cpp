// The dictionary in memory: small fixed entries in the order added, found
// through the index; the phrase texts end to end in two pools of up to
// maxSize characters.
#include "translate/phrase_table.h"

#include <algorithm>
#include <cstring>

#include "platform/exit.h"
#include "translate/word_chars.h"

namespace {

using namespace phrase_index;

// The defaults when positions 2..L hold no word character.
constexpr uint8_t kNoFirst = 'Z';
constexpr uint8_t kNoLast = 'A';

constexpr uint16_t HashOf(unsigned first, unsigned last) {
  return static_cast<uint16_t>((37 * last + 157 * first) % kBuckets);
}

// Texts of one side, positions 1..maxSize.
const uint8_t* PoolText(const PhraseTable& table, int side) {
  return side == 1 ? table.pool1.chars.data() : table.pool2.chars.data();
}

// The room a pool starts with; it doubles as it fills, up to maxSize.
constexpr size_t kFirstPoolSize = 64 * 1024;

// Asks the processor to fetch, for writing, the memory `ahead` bytes behind
// at: the next lines of a pool or of the entries, while the present ones are
// written. The address is only a hint, so it is worked out as a number: it
// may lie beyond what is allocated.
inline void PrefetchForWriting(const void* at, size_t ahead) {
  __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(at) + ahead), 1);
}

// Makes room in pool for length more characters and its slack; the caller
// has checked that they stay within maxSize.
[[gnu::noinline]] void MakeRoom(TextPool& pool, size_t length) {
  const size_t need = static_cast<size_t>(pool.count) + length + 1 + TextPool::kSlack;
  if (pool.chars.size >= need) return;
  const size_t most = static_cast<size_t>(maxSize) + 1 + TextPool::kSlack;
  if (!platform::GrowBlock(pool.chars, std::min(std::max(need, 2 * pool.chars.size), most))) {
    platform::runtime_error(platform::kHeapOverflow, "allocate dictionary pool");
  }
}

// Appends the length characters at text to pool; the caller has checked
// that they stay within maxSize. A short text is moved 16 characters at a
// time: the 16 behind the text may be read, and the pool's slack takes
// what is written past its end.
inline uint32_t AppendToPool(TextPool& pool, const uint8_t* text, uint16_t length) {
  if (pool.count + length + 1 + TextPool::kSlack > pool.chars.size) MakeRoom(pool, length);
  const uint32_t start = pool.count + 1;
  uint8_t* const to = pool.chars.data() + start;
  PrefetchForWriting(to, 1024);
  if (length <= 64) {
    for (uint16_t k = 0; k < length; k += 16) std::memcpy(to + k, text + k, 16);
  } else {
    std::memcpy(to, text, length);
  }
  pool.count += length;
  return start;
}

void AllocatePool(TextPool& pool) {
  pool.count = 0;
  if (!platform::GrowBlock(pool.chars, std::min(kFirstPoolSize, static_cast<size_t>(maxSize) + 1 + TextPool::kSlack))) {
    platform::runtime_error(platform::kHeapOverflow, "allocate dictionary pool");
  }
}

bool PoolsHoldRoom(const PhraseTable& table, uint16_t length1, uint16_t length2) {
  return table.pool1.count + length1 <= maxSize && table.pool2.count + length2 <= maxSize;
}

// The key of an entry's side-1 phrase, for the index when it grows.
uint32_t EntryKey(const void* table, uint32_t entry) {
  const PhraseTable& t = *static_cast<const PhraseTable*>(table);
  const PairRef& ref = t.entries[entry].ref;
  return TextKey(t.pool1.chars.data() + ref.start[1], ref.length[1]);
}

}  // namespace

void InitPhraseTable(PhraseTable& table) {
  ReleasePhraseTable(table);
  AllocatePool(table.pool1);
  AllocatePool(table.pool2);
}

void ReleasePhraseTable(PhraseTable& table) {
  platform::ReleaseBlock(table.pool1.chars);
  platform::ReleaseBlock(table.pool2.chars);
  table.pool1.count = 0;
  table.pool2.count = 0;
  platform::ReleaseArray(table.entries);
  ReleaseIndex(table.index);
  table.longest = 0;
}

uint16_t HashText(const uint8_t* text, uint16_t length, platform::CodePage cp) {
  // Positions 2..length of the phrase are text[1..length-1].
  const WordCharTable& words = WordCharsOf(cp);
  unsigned first = kNoFirst;
  unsigned last = kNoLast;
  for (int i = 1; i < length; ++i) {
    if (words.is[text[i]]) {
      first = text[i];
      break;
    }
  }
  for (int i = length - 1; i >= 1; --i) {
    if (words.is[text[i]]) {
      last = text[i];
      break;
    }
  }
  return HashOf(first, last);
}

uint16_t HashPhrase(const LongString& phrase, platform::CodePage cp) { return HashText(&phrase.ch[1], phrase.length, cp); }

bool PhraseEquals(const LongString& a, const LongString& b) {
  // Equal hashes are implied by equal texts, so the text comparison alone
  // gives the same answer.
  return a.length == b.length && SameText(&a.ch[1], &b.ch[1], a.length);
}

uint64_t PhraseFingerprint(const LongString& phrase) { return TextFingerprint(&phrase.ch[1], phrase.length); }

BucketOrder SortIntoBuckets(const PhraseTable& table, platform::CodePage cp) {
  // A counting sort by bucket; the entries are taken newest first, so each
  // bucket lists them so.
  const size_t n = table.entries.size();
  std::vector<uint16_t> bucketOf(n);
  BucketOrder order;
  order.first.assign(kBuckets + 1, 0);
  for (size_t e = 0; e < n; ++e) {
    const PairRef& ref = table.entries[e].ref;
    bucketOf[e] = HashText(PoolText(table, 1) + ref.start[1], ref.length[1], cp);
    ++order.first[bucketOf[e] + 1];
  }
  for (int b = 0; b < kBuckets; ++b) order.first[b + 1] += order.first[b];
  std::vector<uint32_t> next(order.first.begin(), order.first.end() - 1);
  order.entries.resize(n);
  for (size_t e = n; e-- > 0;) order.entries[next[bucketOf[e]]++] = static_cast<int32_t>(e);
  return order;
}

size_t BucketLength(const BucketOrder& order, uint16_t bucket) { return order.first[bucket + 1] - order.first[bucket]; }

PairRef GetEntry(const PhraseTable& table, const BucketOrder& order, size_t n, uint16_t bucket) {
  return table.entries[static_cast<size_t>(order.entries[order.first[bucket] + n - 1])].ref;
}

LongString EntryPhrase(const PhraseTable& table, const PairRef& ref, int side) {
  LongString s;
  Reserve(s, ref.length[side]);
  s.length = ref.length[side];
  if (s.length > 0) std::memcpy(&s.ch[1], PoolText(table, side) + ref.start[side], s.length);
  return s;
}

int32_t FindPhraseTextAnyWay(const PhraseTable& table, const uint8_t* text, uint16_t length, uint32_t key) {
  return FindPhraseText(table, text, length, key);
}

const PhraseEntry* FindPhrase(const PhraseTable& table, const LongString& text) {
  const int32_t entry = FindPhraseText(table, &text.ch[1], text.length, TextKey(&text.ch[1], text.length));
  return entry < 0 ? nullptr : &table.entries[static_cast<size_t>(entry)];
}

bool StorePair(PhraseTable& table, const LongString& phrase1, const LongString& phrase2, PairRef& ref) {
  if (!PoolsHoldRoom(table, phrase1.length, phrase2.length)) return false;
  ref = PairRef{};
  ref.length[1] = phrase1.length;
  ref.start[1] = AppendToPool(table.pool1, &phrase1.ch[1], phrase1.length);
  ref.length[2] = phrase2.length;
  ref.start[2] = AppendToPool(table.pool2, &phrase2.ch[1], phrase2.length);
  return true;
}

bool AddNewPair(PhraseTable& table, const uint8_t* text1, uint16_t length1, const uint8_t* text2, uint16_t length2,
                uint32_t key) {
  if (!PoolsHoldRoom(table, length1, length2)) return false;
  PhraseEntry entry;
  entry.ref.length[1] = length1;
  entry.ref.start[1] = AppendToPool(table.pool1, text1, length1);
  entry.ref.length[2] = length2;
  entry.ref.start[2] = AppendToPool(table.pool2, text2, length2);
  PrefetchForWriting(table.entries.end(), 1024);
  if (!Append(table.entries, entry) ||
      !AddToIndex(table.index, static_cast<int32_t>(table.entries.size() - 1), key, EntryKey, &table)) {
    platform::runtime_error(platform::kHeapOverflow, "allocate dictionary entries");
  }
  if (length1 > table.longest) table.longest = length1;
  return true;
}

bool AddPhrase(PhraseTable& table, const LongString& phrase1, const LongString& phrase2) {
  const uint32_t key = TextKey(&phrase1.ch[1], phrase1.length);
  if (FindPhraseText(table, &phrase1.ch[1], phrase1.length, key) >= 0) return true;
  return AddNewPair(table, &phrase1.ch[1], phrase1.length, &phrase2.ch[1], phrase2.length, key);
}

bool AddBuiltinEntries(PhraseTable& table) {
  bool ok = true;
  auto add = [&](const LongString& s) { ok = ok && AddPhrase(table, s, s); };
  LongString s;
  Reserve(s, 30);
  s.length = 1;
  for (uint8_t c : {8, 44, 59, 46, 33, 63, 34, 39}) {
    s.ch[1] = c;
    add(s);
  }
  for (uint8_t c = '0'; c <= '9'; ++c) {
    s.ch[1] = c;
    add(s);
  }
  for (uint8_t c : {91, 93, 40, 41}) {
    s.ch[1] = c;
    add(s);
  }
  for (uint16_t n = 1; n <= 30; ++n) {
    s.length = n;
    s.ch[n] = ' ';
    add(s);
  }
  return ok;
}
