// Pairs of the dictionary file that repeat the table's entries in the order
// they were added, as a dictionary appended to itself, or merged with an
// older copy of itself, has them. Once a pair has been found in the table
// as entry e, the next pair is compared with entry e + 1 byte for byte,
// line by line against the pools' texts: no key, no lookup, and no marks of
// the line ends are needed while the file goes on repeating the entries.
// A pair that does not repeat the entry expected is for the usual reading.
//
// Only entries read from this file are followed: their texts hold no CR,
// LF or code 26 and end in no blank, so a line that is its tag, such a text
// and CR LF or LF is exactly a line whose phrase is that text.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "translate/phrase_index.h"
#include "translate/phrase_table.h"

inline constexpr uint32_t kNoFollow = UINT32_MAX;

// The parts of the table that following looks at; they hold until the next
// AddPhrase.
struct RepeatView {
  const PhraseEntry* entries = nullptr;
  const uint8_t* pool[2] = {nullptr, nullptr};  // sides 1 and 2
  uint32_t first = 0;  // the first entry read from this file
  uint32_t count = 0;  // entries in the table
};

inline RepeatView RepeatViewOf(const PhraseTable& table, uint32_t firstRead) {
  RepeatView view;
  view.entries = table.entries.begin();
  view.pool[0] = table.pool1.chars.data();
  view.pool[1] = table.pool2.chars.data();
  view.first = firstRead;
  view.count = static_cast<uint32_t>(table.entries.size());
  return view;
}

// The line behind its tag at q when it holds the length characters at text
// and ends in CR LF or LF: the start of the next line; else null. 16
// characters from q and from text on are readable, and from q on the
// line's bytes.
[[gnu::always_inline]] inline const uint8_t* RepeatedLine(const uint8_t* q, const uint8_t* text, uint16_t length) {
  const bool same = length <= 16 ? phrase_index::SameShortText(q, text, length) : std::memcmp(q, text, length) == 0;
  if (!same) return nullptr;
  q += length;
  // CR LF is taken as the usual end: the next line's place then follows
  // from the lengths alone, not from the bytes just read.
  if (__builtin_expect(q[0] == 13 && q[1] == 10, 1)) return q + 2;
  return q[0] == 10 ? q + 1 : nullptr;
}

// The pair whose first line starts at p (with the tag of side 1 when
// kSide1First, else of side 2) when it repeats the entry ref: the start of
// the line after it; else null. Its second line starts before end, all of
// it before limit, behind which 64 bytes are readable (as behind a file
// view).
template <bool kSide1First>
[[gnu::always_inline]] inline const uint8_t* RepeatedPair(const uint8_t* p, const uint8_t* end, const uint8_t* limit,
                                                         const uint8_t* pool1, const uint8_t* pool2,
                                                         const PairRef& ref) {
  constexpr int kFirst = kSide1First ? 1 : 2;
  constexpr int kSecond = 3 - kFirst;
  const uint8_t* const poolFirst = kSide1First ? pool1 : pool2;
  const uint8_t* const poolSecond = kSide1First ? pool2 : pool1;
  // Two tags, two texts, two CR LFs at most.
  if (static_cast<size_t>(limit - p) < size_t{ref.length[1]} + ref.length[2] + 6) return nullptr;
  const uint8_t* const second = RepeatedLine(p + 1, poolFirst + ref.start[kFirst], ref.length[kFirst]);
  if (second == nullptr || second >= end || *second != (*p ^ 1)) return nullptr;  // D and E differ in bit 0
  return RepeatedLine(second + 1, poolSecond + ref.start[kSecond], ref.length[kSecond]);
}

template <bool kSide1First>
inline const uint8_t* RepeatedPair(const uint8_t* p, const uint8_t* end, const uint8_t* limit, const RepeatView& view,
                                   uint32_t e) {
  return RepeatedPair<kSide1First>(p, end, limit, view.pool[0], view.pool[1], view.entries[e].ref);
}

// Takes the pairs from p on, and the empty lines between them, while they
// repeat the entries from next on: the start of the first line not taken;
// next is then the entry that line may repeat. Pairs start before end.
// firstTag is the tag of a pair's first line (side 1's when kSide1First).
template <bool kSide1First>
const uint8_t* FollowEntries(const uint8_t* p, const uint8_t* end, const uint8_t* limit, const RepeatView& view,
                             uint8_t firstTag, uint32_t& next) {
  const PhraseEntry* const entries = view.entries;
  const uint8_t* const pool1 = view.pool[0];
  const uint8_t* const pool2 = view.pool[1];
  const uint32_t count = view.count;
  uint32_t e = next;
  while (p < end && e < count) {
    if (*p != firstTag) {
      if (*p != 10 && *p != 13) break;
      ++p;  // an empty line, or a CR alone that a tagged line may follow
      continue;
    }
    // The file's bytes are asked for well ahead: a compare per line keeps
    // too few loads in flight for the processor to see the stream.
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(p) + 2048));
    const uint8_t* const after = RepeatedPair<kSide1First>(p, end, limit, pool1, pool2, entries[e].ref);
    if (after == nullptr) break;
    p = after;
    ++e;
  }
  next = e;
  return p;
}

// The entry that the pair at p repeats, found through the index, or
// kNoFollow. The pair starts before end; side1Tag is the tag of side 1.
inline uint32_t RepeatedEntry(const PhraseTable& table, const RepeatView& view, const uint8_t* p, const uint8_t* end,
                              const uint8_t* limit, uint8_t side1Tag) {
  if (p >= end) return kNoFollow;
  const bool side1First = *p == side1Tag;
  if (!side1First && *p != (side1Tag ^ 1)) return kNoFollow;
  // The side-1 line: the first, or the one behind the first LF.
  auto lineEnd = [limit](const uint8_t* from) {
    const size_t room = std::min(static_cast<size_t>(limit - from), static_cast<size_t>(maxSym) + 2);
    return static_cast<const uint8_t*>(std::memchr(from, 10, room));
  };
  const uint8_t* text = p + 1;
  const uint8_t* lf = lineEnd(text);
  if (lf == nullptr) return kNoFollow;
  if (!side1First) {
    text = lf + 2;
    if (text >= limit) return kNoFollow;
    lf = lineEnd(text);
    if (lf == nullptr) return kNoFollow;
  }
  size_t length = static_cast<size_t>(lf - text);
  if (length > 0 && lf[-1] == 13) --length;
  if (length == 0 || length > static_cast<size_t>(maxSym)) return kNoFollow;
  const auto n = static_cast<uint16_t>(length);
  const int32_t found = FindPhraseText(table, text, n, phrase_index::TextKey(text, n));
  if (found < 0 || static_cast<uint32_t>(found) < view.first) return kNoFollow;
  const auto e = static_cast<uint32_t>(found);
  const uint8_t* const after =
      side1First ? RepeatedPair<true>(p, end, limit, view, e) : RepeatedPair<false>(p, end, limit, view, e);
  return after != nullptr ? e : kNoFollow;
}

// The entry that the pair at p may be followed from, once the pair before
// it was found as entry found: found + 1 when the pair at p repeats it,
// else kNoFollow. side1Tag is the tag of side 1.
inline uint32_t FollowFrom(const uint8_t* p, const uint8_t* end, const uint8_t* limit, const RepeatView& view,
                           uint8_t side1Tag, int32_t found) {
  const uint32_t e = static_cast<uint32_t>(found) + 1;
  if (found < 0 || e <= view.first || e >= view.count || p >= end) return kNoFollow;
  const uint8_t* after = nullptr;
  if (*p == side1Tag) after = RepeatedPair<true>(p, end, limit, view, e);
  else if (*p == (side1Tag ^ 1)) after = RepeatedPair<false>(p, end, limit, view, e);
  return after != nullptr ? e : kNoFollow;
}
