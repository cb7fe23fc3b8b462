// Reading the dictionary file into the phrase table, with the progress
// display. Two ways with the same effects, in the same order: most lines
// are short and lie whole in the buffer, and are found through the marks of
// their line ends (byte_marks.h), a pair the table already holds without
// any copy; every other line is read step by step.
#include "translate/dictionary_read.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "platform/bytefile.h"
#include "platform/console.h"
#include "translate/byte_marks.h"
#include "translate/code_pages.h"
#include "translate/fatal_error.h"
#include "translate/phrase_table.h"

namespace {

constexpr uint8_t kCR = 13;
constexpr uint8_t kLF = 10;
constexpr uint8_t kEndOfFileMark = 26;
constexpr uint8_t kBlank = 32;
constexpr uint8_t kFullBlock = 219;

// ---------------------------------------------------------------- reading

// The dictionary read as a text file: it ends at the physical end or at the
// first code 26.
struct DictReader {
  platform::InFile file;
  bool ended = false;
};

bool Refill(DictReader& r) {
  if (!r.ended && !platform::fill(r.file)) r.ended = true;
  if (!r.ended && r.file.buf[r.file.pos] == kEndOfFileMark) r.ended = true;
  return r.ended;
}

// True at the end of the file; otherwise file.buf[file.pos] is the next character.
inline bool AtEnd(DictReader& r) {
  if (r.file.pos < r.file.end && r.file.buf[r.file.pos] != kEndOfFileMark) return false;
  return Refill(r);
}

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

// Appends what the buffer holds of the current line to pending, piece by
// piece across refills: every character up to the LF, the CRs dropped.
void ReadLineByPieces(Translator& t, DictReader& r, LongString& pending) {
  while (!AtEnd(r)) {
    const uint8_t* const from = r.file.buf.data() + r.file.pos;
    const uint8_t* const stop = r.file.buf.data() + r.file.end;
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
    // are dropped anyway; anything else makes the phrase too long.
    for (; p < stop && !kLineStops.is[*p]; ++p) {
      if (*p != kBlank) FatalError(t, FatalCode::CommentTooLong);
    }
    t.dictBytesRead += p - from;
    r.file.pos += static_cast<size_t>(p - from);
    if (p == stop || *p == kEndOfFileMark) continue;  // refill, or AtEnd sees the mark
    ++r.file.pos;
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

// A line found through the marks: the characters kept (all before the LF
// but a CR right before it) and where the next line begins.
struct ShortLine {
  const uint8_t* next = nullptr;  // null: not a short line
  unsigned keep = 0;
};

// The line from from on, if it ends within 64 bytes and holds no code 26
// and no CR except one right before its LF; found through the marks,
// renewed from the line's start when they do not reach its LF.
[[gnu::always_inline]] inline ShortLine FindShortLine(const uint8_t* from, const uint8_t* stop, ByteMarks& m) {
  size_t offset = m.base == nullptr ? kMarkedBytes : static_cast<size_t>(from - m.base);
  if (offset >= kMarkedBytes || (m.lf >> offset) == 0) {
    if (static_cast<size_t>(stop - from) < kMarkedBytes) return {};
    m = MarkBytes(from);
    offset = 0;
    if (m.lf == 0) return {};
  }
  // The n bytes before the LF (n is at most 63).
  const unsigned n = static_cast<unsigned>(__builtin_ctzll(m.lf >> offset));
  if (m.clean) {
    // A CR can only stand right before the LF.
    const unsigned cr = n == 0 ? 0 : static_cast<unsigned>((m.cr >> (offset + n - 1)) & 1);
    return {from + n + 1, n - cr};
  }
  // Their marks, and the mark of the last of them (none when n is 0).
  const uint64_t line = ((uint64_t{1} << n) - 1) << offset;
  const uint64_t last = line & ~(line >> 1);
  const uint64_t crs = m.cr & line;
  if (((m.endMark & line) | (crs & ~last)) != 0) return {};
  return {from + n + 1, n - (crs != 0 ? 1 : 0)};
}

// A line that FindShortLine finds, and that fits, appended to pending (the
// CR before its LF dropped); returns where the next line begins. Null for
// any other line, which is then read step by step.
const uint8_t* CopyShortLine(const uint8_t* from, const uint8_t* stop, LongString& pending, ByteMarks& m) {
  const ShortLine line = FindShortLine(from, stop, m);
  if (line.next == nullptr || line.keep > static_cast<unsigned>(maxSym - pending.length)) return nullptr;
  const unsigned keep = line.keep;  // pending has room for maxSym (ReadDictionary)
  uint8_t* const out = &pending.ch[pending.length + 1];
  if (keep <= LongString::kSlack && stop - from >= 16) {
    // A fixed size is one move (the room behind the text takes it); what
    // lies past keep does not count.
    std::memcpy(out, from, LongString::kSlack);
  } else {
    std::memcpy(out, from, keep);
  }
  pending.length = static_cast<uint16_t>(pending.length + keep);
  return line.next;
}

// The lines of a pair the table already holds, taken without copying: at p
// a D line and an E line (in either order), both short, neither empty nor
// ending in a blank, whose side-1 phrase the table holds. Read step by step
// they would fill both pending phrases and hand them to AddPhrase, which
// would keep nothing. Returns where the second line begins, or null (then
// nothing is taken and marks may be renewed). Both pending phrases must be
// empty; t.tagSeen must be set.
struct KnownPair {
  const uint8_t* second = nullptr;  // the second tag
  const uint8_t* next = nullptr;    // the line after the pair
};

KnownPair FindKnownPair(const Translator& t, const uint8_t* p, const uint8_t* stop, ByteMarks& m) {
  const ShortLine first = FindShortLine(p + 1, stop, m);
  if (first.next == nullptr || first.next >= stop || *first.next != (*p == 'D' ? 'E' : 'D')) return {};
  const ShortLine second = FindShortLine(first.next + 1, stop, m);
  if (second.next == nullptr || first.keep == 0 || second.keep == 0) return {};
  if (p[first.keep] == kBlank || first.next[second.keep] == kBlank) return {};
  const bool firstIsSide1 = (*p == 'D') == (t.direction == 1);
  const uint8_t* const text = firstIsSide1 ? p + 1 : first.next + 1;
  const unsigned length = firstIsSide1 ? first.keep : second.keep;
  // The fingerprint reads 8 characters.
  if (stop - text < 8 || !HoldsPhrase(t.table, text, static_cast<uint16_t>(length))) return {};
  return {first.next, second.next};
}

// The common case, many lines in one go: reads tagged lines for as long as
// each is a short line (FindShortLine), as a known pair or copied; with the
// same effects, in the same order, as the step by step reading.
// Stops before any other line, which the caller reads step by step.
void ReadTaggedLinesInBuffer(Translator& t, DictReader& r, ReadState& s) {
  const uint8_t* const buf = r.file.buf.data();
  const uint8_t* const stop = buf + r.file.end;
  const uint8_t* p = buf + r.file.pos;
  ByteMarks marks;
  // Kept here, and stored for every line: the stores through byte pointers
  // would otherwise make the compiler read it back each time.
  int64_t bytesRead = t.dictBytesRead;
  // A pair is taken without a copy only where the file's bytes are the table's.
  const bool sameBytes = t.dictCodePage == t.sourceCodePage;
  while (p < stop && (*p == 'D' || *p == 'E')) {
    if (sameBytes && t.tagSeen && s.pendingD.length == 0 && s.pendingE.length == 0) {
      const KnownPair pair = FindKnownPair(t, p, stop, marks);
      if (pair.next != nullptr) {
        // The display after each tag, as step by step.
        for (const int64_t afterTag : {bytesRead + 1, bytesRead + 1 + (pair.second - p)}) {
          if (ProgressDue(s.progress, afterTag)) {
            t.dictBytesRead = afterTag;
            UpdateProgress(t, s.progress, s.column, s.row);
          }
        }
        bytesRead += pair.next - p;
        t.dictBytesRead = bytesRead;
        p = pair.next;
        continue;
      }
    }
    const uint8_t c = *p;
    LongString& pending = c == 'D' ? s.pendingD : s.pendingE;
    const uint8_t* const next = CopyShortLine(p + 1, stop, pending, marks);
    if (next == nullptr) break;
    // The display after the tag, then the rest of the line counted.
    ++bytesRead;
    if (ProgressDue(s.progress, bytesRead)) {
      t.dictBytesRead = bytesRead;
      UpdateProgress(t, s.progress, s.column, s.row);
    }
    bytesRead += next - (p + 1);
    t.dictBytesRead = bytesRead;
    DropTrailingBlanks(pending);
    p = next;
    FinishLine(t, s, c);
  }
  r.file.pos = static_cast<size_t>(p - buf);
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
  platform::open_read(r.file, t.dictName);
  ReadState s;
  // Room for the longest phrase from the start: the short lines of the fast
  // way are then copied without a check of the room.
  Reserve(s.pendingD, maxSym);
  Reserve(s.pendingE, maxSym);
  platform::Console& con = t.con;
  platform::con_writeln(con, "Reading in dictionary...");
  platform::con_writeln(con, "Lese W\x94rterbuch ein...");
  platform::con_writeln(con);
  s.column = platform::con_col(con);
  s.row = platform::con_line(con) - 1;
  // A UTF-8 dictionary's byte order mark is no line.
  if (t.dictHasByteOrderMark && platform::fill(r.file) && r.file.end - r.file.pos >= 3 &&
      std::memcmp(r.file.buf.data() + r.file.pos, "\xEF\xBB\xBF", 3) == 0) {
    r.file.pos += 3;
    t.dictBytesRead += 3;
  }

  while (!AtEnd(r)) {
    ReadTaggedLinesInBuffer(t, r, s);
    if (AtEnd(r)) break;
    // Step by step: any other line, or a line that the buffer does not hold whole.
    const uint8_t c = r.file.buf[r.file.pos++];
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
  platform::close(r.file);
  t.dictionaryChanged = false;
}
