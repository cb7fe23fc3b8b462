// The dictionary in memory: small fixed entries in the order added, found
// through the index; the phrase texts end to end in two pools of up to
// maxSize characters.
#include "translate/phrase_table.h"

#include <algorithm>
#include <cstring>
#include <new>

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

// Appends text to pool at position count + 1; the caller has checked that
// it stays within maxSize.
void AppendToPool(TextPool& pool, const LongString& text) {
  const size_t need = static_cast<size_t>(pool.count) + text.length + 1;
  if (pool.chars.size() < need) {
    const size_t grown = std::min(std::max(need, 2 * pool.chars.size()), static_cast<size_t>(maxSize) + 1);
    try {
      pool.chars.resize(grown);
    } catch (const std::bad_alloc&) {
      platform::runtime_error(platform::kHeapOverflow, "allocate dictionary pool");
    }
  }
  std::memcpy(&pool.chars[pool.count + 1], &text.ch[1], text.length);
  pool.count += text.length;
}

void AllocatePool(TextPool& pool) {
  pool.chars.assign(std::min(kFirstPoolSize, static_cast<size_t>(maxSize) + 1), 0);
  pool.count = 0;
}


constexpr size_t kFirstIndexSize = 1024;


// Puts slot at the first free place from its home place on.
void PlaceSlot(std::vector<IndexSlot>& index, const IndexSlot& slot) {
  size_t place = HomePlace(index, slot.fingerprint, slot.length);
  while (index[place].entry >= 0) place = (place + 1) & (index.size() - 1);
  index[place] = slot;
}

// Adds slot to the index, first doubling its size if it would be more than
// half full.
void AddToIndex(std::vector<IndexSlot>& index, const IndexSlot& slot, size_t entries) {
  if (2 * entries > index.size()) {
    std::vector<IndexSlot> old(std::max(kFirstIndexSize, 2 * index.size()));
    old.swap(index);
    for (const IndexSlot& s : old) {
      if (s.entry >= 0) PlaceSlot(index, s);
    }
  }
  PlaceSlot(index, slot);
}


}  // namespace

void InitPhraseTable(PhraseTable& table) {
  table.entries.clear();
  table.longest = 0;
  table.index.assign(kFirstIndexSize, IndexSlot{});
  AllocatePool(table.pool1);
  AllocatePool(table.pool2);
}

void ReleasePhraseTable(PhraseTable& table) {
  std::vector<uint8_t>().swap(table.pool1.chars);
  std::vector<uint8_t>().swap(table.pool2.chars);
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

const PhraseEntry* FindPhrase(const PhraseTable& table, const LongString& text) {
  const int32_t entry = FindInIndex(table.index, table.pool1.chars.data(), &text.ch[1], text.length, PhraseFingerprint(text));
  return entry < 0 ? nullptr : &table.entries[static_cast<size_t>(entry)];
}

bool StorePair(PhraseTable& table, const LongString& phrase1, const LongString& phrase2, PairRef& ref) {
  if (table.pool1.count + phrase1.length > maxSize || table.pool2.count + phrase2.length > maxSize) {
    return false;
  }
  ref = PairRef{};
  ref.length[1] = phrase1.length;
  ref.start[1] = table.pool1.count + 1;
  ref.length[2] = phrase2.length;
  ref.start[2] = table.pool2.count + 1;
  AppendToPool(table.pool1, phrase1);
  AppendToPool(table.pool2, phrase2);
  return true;
}

// AddPhrase for a side-1 phrase that the table does not hold yet. Kept out
// of AddPhrase, whose common case in a long dictionary is the repeated phrase.
[[gnu::noinline]] bool AddNewEntry(PhraseTable& table, const LongString& phrase1, const LongString& phrase2,
                                   uint64_t fingerprint) {
  PhraseEntry entry;
  if (!StorePair(table, phrase1, phrase2, entry.ref)) return false;
  table.entries.push_back(entry);
  const int32_t index = static_cast<int32_t>(table.entries.size() - 1);
  if (phrase1.length > table.longest) table.longest = phrase1.length;
  AddToIndex(table.index, {fingerprint, index, entry.ref.length[1], entry.ref.start[1]}, table.entries.size());
  return true;
}

bool AddPhrase(PhraseTable& table, const LongString& phrase1, const LongString& phrase2) {
  const uint64_t fingerprint = PhraseFingerprint(phrase1);
  if (FindInIndex(table.index, table.pool1.chars.data(), &phrase1.ch[1], phrase1.length, fingerprint) >= 0) return true;
  return AddNewEntry(table, phrase1, phrase2, fingerprint);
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
