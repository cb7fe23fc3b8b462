// Reading the dictionary file into the phrase table, with the progress
// display. The file is looked at in memory (platform/file_view.h). Two ways
// with the same effects, in the same order: most lines come in pairs, a D
// line and an E line, and are taken pair by pair through the marks of their
// line ends (byte_marks.h), their phrases looked up and stored straight
// from the file's bytes; every other line is read step by step.
#include "translate/dictionary_read.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "platform/bytefile.h"
#include "platform/console.h"
#include "platform/file_view.h"
#include "translate/byte_marks.h"
#include "translate/code_pages.h"
#include "translate/fatal_error.h"
#include "translate/phrase_table.h"
#include "translate/repeated_pairs.h"

namespace {

constexpr uint8_t kCR = 13;
constexpr uint8_t kLF = 10;
constexpr uint8_t kEndOfFileMark = 26;
constexpr uint8_t kBlank = 32;
constexpr uint8_t kFullBlock = 219;

// ---------------------------------------------------------------- reading

// The dictionary as a text file: it ends at the physical end or at the
// first code 26.
struct DictReader {
  platform::FileView view;
  size_t pos = 0;  // the next character
};

// True at the end of the file; otherwise view.data[pos] is the next character.
inline bool AtEnd(const DictReader& r) { return r.pos >= r.view.size || r.view.data[r.pos] == kEndOfFileMark; }

// The characters that stop the copying of a line: LF, CR and code 26.
struct LineStopTable {
  bool is[256];
  constexpr LineStopTable() : is{} {
    is[kLF] = true;
    is[kCR] = true;
    is[kEndOfFileMark] = true;
  }
};
constexpr LineStopTable kLineStops;

// The pages of a long line read step by step are let go of every so many bytes.
constexpr ptrdiff_t kForgetChunk = 1 << 20;

// Appends the rest of the current line to pending: every character up to
// the LF, the CRs dropped.
void ReadLineByPieces(Translator& t, DictReader& r, LongString& pending) {
  const uint8_t* const stop = r.view.data + r.view.size;
  while (!AtEnd(r)) {
    const uint8_t* const from = r.view.data + r.pos;
    // Copy while there is room in pending; stop at a line stop.
    const size_t room = static_cast<size_t>(maxSym - pending.length);
    const uint8_t* const copyStop = static_cast<size_t>(stop - from) > room ? from + room : stop;
    const uint8_t* p = from;
    while (p < copyStop && !kLineStops.is[*p]) ++p;
    const size_t n = static_cast<size_t>(p - from);
    Reserve(pending, pending.length + n);
    std::memcpy(&pending.ch[pending.length + 1], from, n);
    pending.length = static_cast<uint16_t>(pending.length + n);
    // What does not fit may only be blanks at the end of the line, which
    // are dropped anyway; anything else makes the phrase too long. A long
    // run of them is let go of on the way.
    while (p < stop && !kLineStops.is[*p]) {
      const uint8_t* const chunkEnd = stop - p > kForgetChunk ? p + kForgetChunk : stop;
      for (; p < chunkEnd && !kLineStops.is[*p]; ++p) {
        if (*p != kBlank) FatalError(t, FatalCode::CommentTooLong);
      }
      platform::view_forget(r.view, static_cast<size_t>(p - r.view.data));
    }
    t.dictBytesRead += p - from;
    r.pos += static_cast<size_t>(p - from);
    if (p == stop || *p == kEndOfFileMark) continue;  // AtEnd sees the end
    ++r.pos;
    ++t.dictBytesRead;
    if (*p == kLF) break;
  }
}

int BarBlocks(int64_t read, int64_t size) {
  if (size <= 0) return kProgressBarWidth;
  // The whole part of 60 * read / size, exactly.
  const int64_t blocks = read * kProgressBarWidth / size;
  return static_cast<int>(std::min<int64_t>(blocks, kProgressBarWidth));
}

bool ScaleShown(int64_t read, int64_t size) {
  // share < 0.01, exactly.
  return size > 0 && read * 100 < size;
}

// The progress display is drawn after every character that ReadDictionary
// reads itself. A call that would draw exactly what the screen already
// shows (the same scale, a bar of the same length) changes nothing, so it is
// skipped: the screen goes through the same states at a fraction of the
// cost, and the terminal is told at most once per new block.
struct ProgressState {
  // Characters read at which the bar grows; 0 before the first drawing,
  // which every count (at least 1) reaches.
  int64_t nextBlockAt = 0;
};

// Whether the display would change after read characters.
bool ProgressDue(const ProgressState& p, int64_t read) { return read >= p.nextBlockAt; }

void UpdateProgress(Translator& t, ProgressState& p, int column, int row) {
  if (!ProgressDue(p, t.dictBytesRead)) return;
  ShowReadProgress(t, column, row);
  platform::con_tick(t.con);
  const int blocks = BarBlocks(t.dictBytesRead, t.dictFileSize);
  if (blocks >= kProgressBarWidth || t.dictFileSize <= 0) {
    p.nextBlockAt = INT64_MAX;
  } else {
    // The least count read with read * 60 >= (blocks + 1) * size.
    const int64_t need = (static_cast<int64_t>(blocks) + 1) * t.dictFileSize;
    p.nextBlockAt = (need + kProgressBarWidth - 1) / kProgressBarWidth;
  }
}

void DropTrailingBlanks(LongString& pending) {
  while (pending.length > 0 && pending.ch[pending.length] == kBlank) --pending.length;
}

// Appends the rest of the current line to pending: every character up to
// the LF, the CRs dropped; then drops the blanks at its end.
void ReadPhraseLine(Translator& t, DictReader& r, LongString& pending) {
  ReadLineByPieces(t, r, pending);
  DropTrailingBlanks(pending);
}

// What ReadDictionary carries from line to line.
struct ReadState {
  LongString pendingD;
  LongString pendingE;
  ProgressState progress;
  int column = 0;  // of the scale and the bar
  int row = 0;     // of the scale; the bar is on the line below
  uint32_t firstRead = 0;       // the first entry read from the file
  uint32_t follow = kNoFollow;  // the entry that the next pair may repeat (repeated_pairs.h)
};

// A complete pair into the table, turned into the source's code page when
// the dictionary has another one.
void AddPair(Translator& t, const LongString& d, const LongString& e) {
  if (t.dictCodePage == t.sourceCodePage) {
    const bool added = t.direction == 1 ? AddPhrase(t.table, d, e) : AddPhrase(t.table, e, d);
    if (!added) FatalError(t, FatalCode::PoolFull);
    return;
  }
  LongString sourceD;
  LongString sourceE;
  bool exactD = true;
  bool exactE = true;
  if (!ConvertPhrase(d, t.dictCodePage, t.sourceCodePage, sourceD, exactD) ||
      !ConvertPhrase(e, t.dictCodePage, t.sourceCodePage, sourceE, exactE)) {
    FatalError(t, FatalCode::CommentTooLong);
  }
  const size_t before = t.table.entries.size();
  const bool added = t.direction == 1 ? AddPhrase(t.table, sourceD, sourceE) : AddPhrase(t.table, sourceE, sourceD);
  if (!added) FatalError(t, FatalCode::PoolFull);
  // Nothing read is lost: an entry changed on the way is saved as it was read.
  if ((!exactD || !exactE) && t.table.entries.size() > before) {
    t.dictOriginals[static_cast<int32_t>(before)] = {
        platform::convert_text(d.view(), t.dictCodePage, platform::CodePage::Utf8).text,
        platform::convert_text(e.view(), t.dictCodePage, platform::CodePage::Utf8).text};
  }
}

// After each character that ReadDictionary reads itself, c, and the line
// it begins: a complete pair goes to the table, and the first tag met fixes
// the order of the tags.
void FinishLine(Translator& t, ReadState& s, uint8_t c) {
  if (s.pendingD.length > 0 && s.pendingE.length > 0) {
    AddPair(t, s.pendingD, s.pendingE);
    s.pendingD.length = 0;
    s.pendingE.length = 0;
  }
  if (!t.tagSeen && (c == 'D' || c == 'E')) {
    t.tagSeen = true;
    t.firstTag = static_cast<char>(c);
    t.secondTag = c == 'D' ? 'E' : 'D';
  }
}

// The marks of the line ends of a stretch of the file (MarkLines): so much
// at a time, from where the pairs are taken on.
constexpr size_t kMarkedStretch = 64 * 1024;

// Behind the last word of LF marks stands a word of 64 marks that stand
// for no LF: a walk over the LFs that meets them has passed the marks' end
// and is stopped by the first (it lies behind every limit).
struct LineMarks {
  size_t base = 0;  // the file position of the first byte marked
  size_t end = 0;   // behind the last byte marked; base == end: none
  std::vector<uint64_t> lf = std::vector<uint64_t>(kMarkedStretch / kMarkedBytes + 1);
  std::vector<uint64_t> trouble = std::vector<uint64_t>(kMarkedStretch / kMarkedBytes);
};

void MarkFrom(DictReader& r, LineMarks& marks, size_t from) {
  platform::view_ahead(r.view, from);
  marks.base = from;
  marks.end = std::min(r.view.size, from + kMarkedStretch);
  MarkLines(r.view.data + from, marks.end - from, marks.lf.data(), marks.trouble.data());
  marks.lf[(marks.end - from + kMarkedBytes - 1) / kMarkedBytes] = ~uint64_t{0};
}

// The file position of the first trouble mark at or after from, or marks.end.
size_t NextTrouble(const LineMarks& marks, size_t from) {
  const size_t words = (marks.end - marks.base + kMarkedBytes - 1) / kMarkedBytes;
  const size_t offset = from - marks.base;
  size_t word = offset / kMarkedBytes;
  if (word >= words) return marks.end;
  uint64_t bits = marks.trouble[word] & (~uint64_t{0} << (offset % kMarkedBytes));
  while (bits == 0) {
    if (++word >= words) return marks.end;
    bits = marks.trouble[word];
  }
  return marks.base + word * kMarkedBytes + static_cast<size_t>(__builtin_ctzll(bits));
}

// The length of a tagged line's phrase from text (right behind the tag) to
// its LF at lf: the CR before the LF and the blanks at the end dropped. The
// tag in front stops the look back.
[[gnu::always_inline]] inline size_t PhraseLength(const uint8_t* text, const uint8_t* lf) {
  const uint8_t* end = lf;
  if (end[-1] == kCR) --end;
  while (end[-1] == kBlank) --end;
  return static_cast<size_t>(end - text);
}

// A pair taken from the file, its phrases turned into the source's code
// page on the way, as step by step.
[[gnu::noinline]] void AddConvertedPair(Translator& t, ReadState& s, const uint8_t* d, size_t dLength,
                                        const uint8_t* e, size_t eLength) {
  SetText(s.pendingD, {reinterpret_cast<const char*>(d), dLength});
  SetText(s.pendingE, {reinterpret_cast<const char*>(e), eLength});
  AddPair(t, s.pendingD, s.pendingE);
  s.pendingD.length = 0;
  s.pendingE.length = 0;
}

// The LFs of the marks one after the other, up to the marks that end them.
struct LfWalk {
  const uint64_t* word;  // the word of marks at hand
  uint64_t bits;         // the LFs of *word not yet taken
  const uint8_t* at;     // the byte of bit 0 of *word
};

// From file position from, which the marks hold.
LfWalk WalkFrom(const LineMarks& marks, const uint8_t* data, size_t from) {
  const size_t offset = from - marks.base;
  const size_t word = offset / kMarkedBytes;
  LfWalk walk;
  walk.word = marks.lf.data() + word;
  walk.bits = marks.lf[word] & (~uint64_t{0} << (offset % kMarkedBytes));
  walk.at = data + marks.base + word * kMarkedBytes;
  return walk;
}

// The next LF; behind the marks' end when they hold no more.
[[gnu::always_inline]] inline const uint8_t* NextLf(LfWalk& walk) {
  while (walk.bits == 0) {
    walk.bits = *++walk.word;
    walk.at += kMarkedBytes;
  }
  const uint8_t* const lf = walk.at + __builtin_ctzll(walk.bits);
  walk.bits &= walk.bits - 1;
  return lf;
}

// A pair as FindPairs finds it: its phrases in the file, side 1 (the phrase
// looked up) first.
struct FoundPair {
  const uint8_t* text1;
  const uint8_t* text2;
  const uint8_t* next;  // the line after the pair
  uint32_t key;         // of the side-1 phrase (phrase_index::TextKey)
  uint16_t length1;
  uint16_t length2;
};

// Pairs are found a few at a time, then added: the lookups of a few pairs
// go on at once (their places in the index asked for ahead).
constexpr int kPairsAtOnce = 16;

// Where a batch of pairs ends.
struct FoundPairs {
  const uint8_t* p;  // the line after the last pair taken
  int count;
  bool more;  // false: the line at p is not the start of a pair that the marks show whole
};

// Where pairs are looked for: up to end (where the display is due, or the
// marks end), and only before the marks' first trouble.
struct PairSearch {
  const uint8_t* end;
  const uint8_t* troubleAt;
  const uint8_t* fileEnd;  // for a look at the pair after a repeated one
  uint8_t side1Tag;  // the tag of the phrase looked up
};

// Finds up to kPairsAtOnce pairs from p on (see ReadPairs).
[[gnu::always_inline]] inline FoundPairs FindPairs(const uint8_t* p, const PairSearch& search, LfWalk& walk,
                                                  const phrase_index::Index& index, FoundPair* found) {
  int n = 0;
  while (n < kPairsAtOnce) {
    if (p >= search.end) return {p, n, false};
    const uint8_t c = *p;
    if ((c & ~1u) != 'D') {  // neither D nor E
      if (c != kLF && c != kCR) return {p, n, false};
      // An empty line, or a CR alone that a tagged line may follow.
      if (c == kLF) NextLf(walk);
      ++p;
      continue;
    }
    const uint8_t* const firstEnd = NextLf(walk);
    const uint8_t* const second = firstEnd + 1;
    if (second >= search.end || *second != (c ^ 1)) return {p, n, false};  // not the other tag
    const uint8_t* const secondEnd = NextLf(walk);
    if (secondEnd >= search.troubleAt) return {p, n, false};
    const bool firstIsSide1 = c == search.side1Tag;
    const uint8_t* const line1 = firstIsSide1 ? p : second;
    const uint8_t* const end1 = firstIsSide1 ? firstEnd : secondEnd;
    const uint8_t* const line2 = firstIsSide1 ? second : p;
    const uint8_t* const end2 = firstIsSide1 ? secondEnd : firstEnd;
    const size_t length1 = PhraseLength(line1 + 1, end1);
    const size_t length2 = PhraseLength(line2 + 1, end2);
    // Empty or longer than maxSym (unsigned: 0 - 1 is the largest).
    if (length1 - 1 >= static_cast<size_t>(maxSym) || length2 - 1 >= static_cast<size_t>(maxSym)) {
      return {p, n, false};
    }
    p = secondEnd + 1;
    FoundPair& pair = found[n++];
    pair.text1 = line1 + 1;
    pair.text2 = line2 + 1;
    pair.next = p;
    pair.length1 = static_cast<uint16_t>(length1);
    pair.length2 = static_cast<uint16_t>(length2);
    pair.key = phrase_index::TextKey(pair.text1, pair.length1);
    phrase_index::PrefetchHome(index, pair.key);
  }
  return {p, n, true};
}

// Takes pairs one at a time from p on, each looked up and added at once:
// for a table whose index lies in the cache. Only pairs whose side-1 line
// comes first (kSide1First) or second: a dictionary keeps one order of
// tags. Stops where FindPairs would, before a pair of the other order, and
// before a pair that repeats the entry after the one the pair before it
// was found as (follow tells which).
template <bool kSide1First>
[[gnu::always_inline]] inline const uint8_t* TakePairs(const uint8_t* p, const PairSearch& search, LfWalk& walk,
                                                      PhraseTable& table, uint32_t firstRead, uint32_t& follow,
                                                      const uint8_t*& failedAt) {
  const uint8_t* const end = search.end;
  const uint8_t* const troubleAt = search.troubleAt;
  const uint8_t firstTag = kSide1First ? search.side1Tag : search.side1Tag ^ 1;  // D and E differ in bit 0
  TableView view = ViewOf(table);
  for (;;) {
    if (p >= end) return p;
    const uint8_t c = *p;
    if (c != firstTag) {
      if (c != kLF && c != kCR) return p;
      // An empty line, or a CR alone that a tagged line may follow.
      if (c == kLF) NextLf(walk);
      ++p;
      continue;
    }
    const uint8_t* const firstEnd = NextLf(walk);
    const uint8_t* const second = firstEnd + 1;
    if (second >= end || *second != (firstTag ^ 1)) return p;  // not the other tag
    const uint8_t* const secondEnd = NextLf(walk);
    if (secondEnd >= troubleAt) return p;
    const uint8_t* const line1 = kSide1First ? p : second;
    const uint8_t* const end1 = kSide1First ? firstEnd : secondEnd;
    const uint8_t* const line2 = kSide1First ? second : p;
    const uint8_t* const end2 = kSide1First ? secondEnd : firstEnd;
    const size_t length1 = PhraseLength(line1 + 1, end1);
    // Empty or longer than maxSym (unsigned: 0 - 1 is the largest).
    if (length1 - 1 >= static_cast<size_t>(maxSym)) return p;
    // The side-2 phrase is neither when it starts with a character above
    // the blank and its line is no longer than maxSym; its length is needed
    // only for a new entry.
    size_t length2 = 0;
    if (line2[1] <= kBlank || end2 - line2 > maxSym) {
      length2 = PhraseLength(line2 + 1, end2);
      if (length2 - 1 >= static_cast<size_t>(maxSym)) return p;
    }
    p = secondEnd + 1;
    const auto n1 = static_cast<uint16_t>(length1);
    const uint32_t key = phrase_index::TextKey(line1 + 1, n1);
    const int32_t found = LookUpText(table, view, line1 + 1, n1, key);
    if (found >= 0) {
      follow = FollowFrom(p, end, search.fileEnd, RepeatViewOf(table, firstRead), search.side1Tag, found);
      if (follow != kNoFollow) return p;
      continue;
    }
    if (length2 == 0) length2 = PhraseLength(line2 + 1, end2);
    if (!AddNewPair(table, line1 + 1, n1, line2 + 1, static_cast<uint16_t>(length2), key)) {
      failedAt = p;
      return p;
    }
    view = ViewOf(table);
  }
}

// Indexes up to this many places are taken pair by pair (TakePairs): they
// lie in the cache, so a lookup asked for ahead gains nothing.
constexpr size_t kCachedPlaces = 64 * 1024;

// Follows the entries from follow on from p (FollowEntries, in the order of
// tags of the pair at p), and from where the pairs stop repeating them,
// from the entry that the pair there repeats, if any: the start of the
// first line not taken.
const uint8_t* Follow(const uint8_t* p, const uint8_t* end, const uint8_t* limit, const PhraseTable& table,
                      uint32_t firstRead, uint8_t side1Tag, uint32_t& follow) {
  const RepeatView view = RepeatViewOf(table, firstRead);
  for (;;) {
    if (p >= end) return p;
    if (*p == side1Tag) p = FollowEntries<true>(p, end, limit, view, side1Tag, follow);
    else if (*p == (side1Tag ^ 1)) p = FollowEntries<false>(p, end, limit, view, side1Tag ^ 1, follow);
    else return p;
    // A pair found as an entry is followed from there (it repeats it, so
    // the next round takes at least that pair).
    const uint32_t e = RepeatedEntry(table, view, p, end, limit, side1Tag);
    if (e == kNoFollow) return p;
    follow = e;
  }
}

// The common case, many lines in one go: while both pending phrases are
// empty, takes each pair of a D line and an E line (in either order) that
// ends in LF or CR LF, holds no other CR and no code 26, and whose phrases
// are neither empty nor too long, and skips the empty lines between pairs;
// with the same effects, in the same order, as the step by step reading.
// Stops before any other line, and before a line whose tag is due to show
// the grown progress bar; the caller reads that one step by step. Where
// the pairs repeat the entries one after the other, they are followed
// (repeated_pairs.h) instead of looked up.
[[gnu::noinline]] void ReadPairs(Translator& t, DictReader& r, ReadState& s, LineMarks& marks) {
  if (!t.tagSeen || s.pendingD.length > 0 || s.pendingE.length > 0) return;
  const uint8_t* const data = r.view.data;
  PhraseTable& table = t.table;
  const bool sameBytes = t.dictCodePage == t.sourceCodePage;
  PairSearch search;
  search.side1Tag = t.direction == 1 ? 'D' : 'E';
  search.fileEnd = data + r.view.size;
  for (;;) {
    const size_t from = r.pos;
    const int64_t readBefore = t.dictBytesRead;
    // The first line that the display is due after, at its tag (its first
    // character counts as read).
    const int64_t dueIn = std::max<int64_t>(0, s.progress.nextBlockAt - 1 - readBefore);
    if (s.follow != kNoFollow) {
      // Pairs that repeat the entries, a stretch at a time, without marks.
      const size_t stop = std::min(r.view.size, from + kMarkedStretch);
      const size_t dueAt = from + static_cast<size_t>(std::min<int64_t>(dueIn, static_cast<int64_t>(stop - from)));
      platform::view_ahead(r.view, from);
      const uint8_t* const p =
          Follow(data + from, data + dueAt, search.fileEnd, table, s.firstRead, search.side1Tag, s.follow);
      if (p > data + from) {
        r.pos = static_cast<size_t>(p - data);
        t.dictBytesRead = readBefore + static_cast<int64_t>(r.pos - from);
        platform::view_forget(r.view, r.pos);
        if (dueAt < stop || r.pos >= r.view.size) return;  // the display is due, or the file ends
        continue;
      }
      s.follow = kNoFollow;  // the pair here repeats no entry that follows
    }
    // Marks from here on where those at hand end before the next pair could.
    const bool marked = from >= marks.base && (from + 2 * kMarkedBytes <= marks.end || marks.end == r.view.size);
    if (!marked) MarkFrom(r, marks, from);
    const size_t dueAt = from + static_cast<size_t>(std::min<int64_t>(dueIn, static_cast<int64_t>(marks.end - from)));
    search.end = data + dueAt;
    search.troubleAt = data + NextTrouble(marks, from);
    LfWalk walk = WalkFrom(marks, data, from);
    const uint8_t* p = data + from;
    if (sameBytes && (table.index.groupMask + 1) * phrase_index::kGroup <= kCachedPlaces) {
      const uint8_t* failedAt = nullptr;
      for (;;) {
        // Pairs of the order the first one has; where the order changes, the
        // other, with the walk over the LFs taken up from there.
        const uint8_t* const before = p;
        if (p != data + from) walk = WalkFrom(marks, data, static_cast<size_t>(p - data));
        p = p < search.end && *p == search.side1Tag
                ? TakePairs<true>(p, search, walk, table, s.firstRead, s.follow, failedAt)
                : TakePairs<false>(p, search, walk, table, s.firstRead, s.follow, failedAt);
        if (failedAt != nullptr) {
          t.dictBytesRead = readBefore + (failedAt - (data + from));
          FatalError(t, FatalCode::PoolFull);
        }
        if (p == before || s.follow != kNoFollow) break;
      }
    } else {
      FoundPairs batch{p, 0, true};
      while (batch.more) {
        FoundPair found[kPairsAtOnce];
        batch = FindPairs(batch.p, search, walk, table.index, found);
        int32_t lastFound = -1;  // the entry the batch's last pair was found as
        for (int i = 0; i < batch.count; ++i) {
          const FoundPair& pair = found[i];
          if (!sameBytes) {
            t.dictBytesRead = readBefore + (pair.next - (data + from));  // as a stop on the way finds it
            if (search.side1Tag == 'D') AddConvertedPair(t, s, pair.text1, pair.length1, pair.text2, pair.length2);
            else AddConvertedPair(t, s, pair.text2, pair.length2, pair.text1, pair.length1);
            continue;
          }
          lastFound = FindPhraseText(table, pair.text1, pair.length1, pair.key);
          if (lastFound < 0 && !AddNewPair(table, pair.text1, pair.length1, pair.text2, pair.length2, pair.key)) {
            t.dictBytesRead = readBefore + (pair.next - (data + from));
            FatalError(t, FatalCode::PoolFull);
          }
        }
        if (lastFound >= 0) {
          s.follow = FollowFrom(batch.p, search.end, search.fileEnd, RepeatViewOf(table, s.firstRead),
                                search.side1Tag, lastFound);
          if (s.follow != kNoFollow) break;
        }
      }
      p = batch.p;
    }
    r.pos = static_cast<size_t>(p - data);
    t.dictBytesRead = readBefore + static_cast<int64_t>(r.pos - from);
    platform::view_forget(r.view, r.pos);
    if (s.follow != kNoFollow) continue;  // the pairs from here on repeat the entries
    // Stopped near the marks' end with more of the file behind them: the
    // next marks go on from here. Anywhere else the line is for the step by
    // step reading.
    const bool marksEnded = r.pos + 2 * kMarkedBytes > marks.end && marks.end < r.view.size && r.pos > from;
    if (!marksEnded || dueAt < marks.end) return;
  }
}

}  // namespace

void ShowReadProgress(Translator& t, int column, int row) {
  platform::Console& con = t.con;
  const int col0 = platform::con_col(con);
  const int line0 = platform::con_line(con);
  platform::con_progress(con, true);
  if (ScaleShown(t.dictBytesRead, t.dictFileSize)) {
    platform::con_goto(con, column, row);
    platform::con_clear_eol(con);
    for (int k = 0; k <= 10; ++k) {
      platform::con_goto(con, column + kProgressScaleStep * k, row);
      platform::con_write(con, std::to_string(10 * k));
    }
    platform::con_write(con, "%");
  }
  platform::con_goto(con, column, row + 1);
  const int blocks = BarBlocks(t.dictBytesRead, t.dictFileSize);
  platform::con_write(con, std::string(static_cast<size_t>(blocks), static_cast<char>(kFullBlock)));
  platform::con_goto(con, col0, line0);
  platform::con_progress(con, false);
}

void ReadDictionary(Translator& t) {
  DictReader r;
  {
    platform::InFile file;
    platform::open_read(file, t.dictName);
    platform::view_file(r.view, file);
    platform::close(file);
  }
  LineMarks marks;
  ReadState s;
  s.firstRead = static_cast<uint32_t>(t.table.entries.size());
  platform::Console& con = t.con;
  platform::con_writeln(con, "Reading in dictionary...");
  platform::con_writeln(con, "Lese W\x94rterbuch ein...");
  platform::con_writeln(con);
  s.column = platform::con_col(con);
  s.row = platform::con_line(con) - 1;
  // A UTF-8 dictionary's byte order mark is no line.
  if (t.dictHasByteOrderMark && r.view.size >= 3 && std::memcmp(r.view.data, "\xEF\xBB\xBF", 3) == 0) {
    r.pos = 3;
    t.dictBytesRead += 3;
  }

  while (!AtEnd(r)) {
    ReadPairs(t, r, s, marks);
    if (AtEnd(r)) break;
    // Step by step: any other line.
    const uint8_t c = r.view.data[r.pos++];
    ++t.dictBytesRead;
    UpdateProgress(t, s.progress, s.column, s.row);
    if (c == 'D') {
      ReadPhraseLine(t, r, s.pendingD);
    } else if (c == 'E') {
      ReadPhraseLine(t, r, s.pendingE);
    } else if (c != kCR && c != kLF) {
      FatalError(t, FatalCode::WrongDictionaryEntry);
    }
    FinishLine(t, s, c);
  }
  t.dictionaryChanged = false;
}
