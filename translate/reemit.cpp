// Comment re-emission: each comment is cut into pieces at its line breaks,
// each piece translated, shown and written back as a comment of its own.
// The piece loop builds each Piece and hands it to the sentence translation
// (and through it to the dialogue); the translation comes back as a value.
//
// Line breaks inside a comment: the pair CR code + LF code cuts, and so does
// an LF code alone (sources with Unix line ends); the break written after the
// piece is the one the source had. A CR code alone stays in its piece, where
// EmitChar writes it back as the carriage return it was.
#include "translate/reemit.h"

#include <cstring>
#include <string_view>

#include "translate/code_pages.h"
#include "translate/console_text.h"
#include "translate/fatal_error.h"
#include "translate/sentence.h"

namespace {

// Text may fill a destination line up to column 510; the closing delimiter
// of a full line begins at column 511.
constexpr int32_t kLineLimit = 511;

struct Delimiters {
  std::string_view open;
  std::string_view close;
};
constexpr Delimiters kBraces{"{", "}"};
constexpr Delimiters kParenStar{"(*", "*)"};

// Writes characters first..last of s between the delimiters d, in line
// segments that end at column 511 at the latest, from the current column.
void WriteSegments(Destination& dest, const LongString& s, int first, int last, const Delimiters& d,
                   LineBreak after) {
  const bool utf8 = CountsUtf8(dest);
  int start = first;
  while (start <= last) {
    EmitText(dest, d.open);
    // A comment that begins with "$" is a compiler directive: a text that
    // would begin so is written with one blank in front.
    if (s.ch[start] == '$') EmitChar(dest, ' ');
    int32_t col = dest.column;
    int i = start;
    while (i <= last && col < kLineLimit) col = ColumnAfter(col, s.ch[i++], utf8);
    // A character is never cut: its continuing bytes go with it.
    while (i <= last && ContinuesCharacter(dest.codePage, s.ch[i])) ++i;
    // A segment whose last character reaches column 510 is closed like one
    // that fits: no line end is added after the text's end.
    const bool full = col >= kLineLimit && i <= last;
    int stop = i;
    if (full) {
      for (int k = i; k >= start + 1; --k) {
        if (s.ch[k] == ' ') {
          stop = k;
          break;
        }
      }
    }
    if (full) {
      for (int k = start; k < stop; ++k) EmitChar(dest, s.ch[k]);
    } else {
      EmitRun(dest, &s.ch[start], static_cast<size_t>(stop - start), col);  // the column worked out above
    }
    if (full) {
      while (dest.column < kLineLimit) EmitChar(dest, ' ');
      EmitText(dest, d.close);
      EmitLineEnd(dest, dest.wrapLineEnd);
    } else {
      EmitText(dest, d.close);
    }
    EmitLineEnd(dest, after);
    start = stop;
  }
}

bool HasBrace(const LongString& s, int first, int last) {
  for (int k = first; k <= last; ++k)
    if (s.ch[k] == '{' || s.ch[k] == '}') return true;
  return false;
}

// The position of the first "*" of a "*)" in first..last, or 0.
int FindStarParen(const LongString& s, int first, int last) {
  for (int k = first; k < last; ++k)
    if (s.ch[k] == '*' && s.ch[k + 1] == ')') return k;
  return 0;
}

}  // namespace

void TrimBlanks(LongString& s, uint16_t& leading, uint16_t& trailing) {
  const uint16_t whole = s.length;
  uint16_t len = whole;
  while (len > 0 && s.ch[len] == ' ') --len;
  trailing = static_cast<uint16_t>(whole - len);
  uint16_t lead = 0;
  while (lead < len && s.ch[lead + 1] == ' ') ++lead;
  if (lead > 0) std::memmove(&s.ch[1], &s.ch[lead + 1], len - lead);
  s.length = static_cast<uint16_t>(len - lead);
  leading = lead;
}

void PadRight(Translator& t, LongString& s, uint16_t n) {
  if (s.length + n > maxSym) FatalError(t, FatalCode::CommentTooLong);
  Reserve(s, s.length + n);
  std::memset(&s.ch[s.length + 1], ' ', n);
  s.length = static_cast<uint16_t>(s.length + n);
}

void PadLeft(Translator& t, LongString& s, uint16_t n) {
  if (n == 0) return;
  if (s.length + n > maxSym) FatalError(t, FatalCode::CommentTooLong);
  Reserve(s, s.length + n);
  std::memmove(&s.ch[1 + n], &s.ch[1], s.length);
  std::memset(&s.ch[1], ' ', n);
  s.length = static_cast<uint16_t>(s.length + n);
}

void WriteComment(Destination& dest, const LongString& s, int32_t startColumn, LineBreak after) {
  dest.column = startColumn;
  const int length = s.length;
  if (!HasBrace(s, 1, length)) {
    WriteSegments(dest, s, 1, length, kBraces, after);
  } else if (FindStarParen(s, 1, length) == 0) {
    WriteSegments(dest, s, 1, length, kParenStar, after);
  } else {
    // A text with a brace and a "*)" fits between neither pair of
    // delimiters. It is written as consecutive comments, cut between the
    // "*" and the ")" of each "*)": every part then fits one pair, and
    // every character of the text is kept.
    int first = 1;
    while (first <= length) {
      int last = length;
      const Delimiters* d = &kBraces;
      if (HasBrace(s, first, length)) {
        const int star = FindStarParen(s, first, length);
        d = &kParenStar;
        if (star != 0) {
          last = star;
          if (!HasBrace(s, first, last)) d = &kBraces;
        }
      }
      WriteSegments(dest, s, first, last, *d, last == length ? after : LineBreak::None);
      first = last + 1;
    }
  }
  dest.column = startColumn;
}

namespace {

// The next piece of comment from position `from` on: up to the next line
// break (the pair CR code + LF code, or an LF code alone), which it notes,
// or to the end. Returns the position after the piece and its break.
int CutPiece(const LongString& comment, int from, Piece& piece) {
  const int length = comment.length;
  int cut = length + 1;  // position of the break
  int width = 0;         // characters of the break
  for (int i = from; i <= length; ++i) {
    if (comment.ch[i] == kCrCode && i < length && comment.ch[i + 1] == kLfCode) {
      cut = i;
      width = 2;
      break;
    }
    if (comment.ch[i] == kLfCode) {
      cut = i;
      width = 1;
      break;
    }
  }
  Reserve(piece.text, static_cast<size_t>(cut - from));
  piece.text.length = static_cast<uint16_t>(cut - from);
  std::memcpy(&piece.text.ch[1], &comment.ch[from], piece.text.length);
  piece.lineBreak = width == 2 ? LineBreak::CrLf : width == 1 ? LineBreak::Lf : LineBreak::None;
  return cut + width;
}

}  // namespace

bool TranslatePieces(Translator& t, const LongString& comment, int32_t column, bool ask, std::vector<Gap>* gaps,
                     size_t* pieces) {
  bool stopped = false;
  Piece piece;
  int from = 1;
  int line = 0;
  for (; from <= comment.length; ++line) {
    from = CutPiece(comment, from, piece);
    if (piece.text.length == 0) {
      EmitLineEnd(t.dest, piece.lineBreak);
      continue;
    }
    TrimBlanks(piece.text, piece.leadingBlanks, piece.trailingBlanks);
    Translation result = TranslateSentence(t, piece, ask && !stopped);
    stopped = stopped || result.end == SentenceEnd::Stopped;
    if (pieces != nullptr) ++*pieces;
    if (gaps != nullptr && result.end == SentenceEnd::Untranslated) {
      gaps->push_back({line, piece.leadingBlanks, piece.text, result.untranslated});
    }
    LongString& translation = result.text;
    // As wide as the piece, in characters: the code behind keeps its column.
    const size_t pieceWidth = CharacterCount(&piece.text.ch[1], piece.text.length, t.sourceCodePage);
    const size_t translationWidth = CharacterCount(&translation.ch[1], translation.length, t.sourceCodePage);
    if (translationWidth < pieceWidth)
      PadRight(t, translation, static_cast<uint16_t>(pieceWidth - translationWidth));
    PadLeft(t, translation, piece.leadingBlanks);
    PadRight(t, translation, piece.trailingBlanks);
    platform::con_write(t.con, "OLD | ALT: ");
    ShowText(t.con, piece.text, piece.leadingBlanks, piece.trailingBlanks, t.sourceCodePage);
    platform::con_write(t.con, "NEW | NEU: ");
    ShowText(t.con, translation, 0, 0, t.sourceCodePage);
    WriteComment(t.dest, translation, column, piece.lineBreak);
  }
  return stopped;
}
