// The source scanner and copier.
#include "translate/scanner.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "translate/fatal_error.h"

namespace {

enum class CommentKind { Brace, ParenStar };

// Text that needs no look: every byte above 13 but the quote and, in program
// text, the first characters of the three openers of comments. EmitChar
// writes such a byte and adds 1 to the column (0 for a continuing byte of
// UTF-8), so a run of them is copied in one go with the same effect.
struct PlainTable {
  bool plain[2][256];
  constexpr PlainTable() : plain{} {
    for (int c = 14; c < 256; ++c) {
      plain[0][c] = c != '\'' && c != '(' && c != '{' && c != '/';
      plain[1][c] = c != '\'';
    }
  }
};
constexpr PlainTable kPlain;

// Copies the run of bytes that need no look from the source's buffer to the
// destination's, as far as both buffers go, keeping the column as EmitChar
// would.
inline void CopyPlainRun(Translator& t, bool literal) {
  platform::InFile& in = t.sourceFile;
  platform::OutFile& out = t.dest.file;
  const bool utf8 = CountsUtf8(t.dest);
  const uint8_t* ip = in.buf.data() + in.pos;
  const uint8_t* const iend = in.buf.data() + in.end;
  uint8_t* op = out.buf.data() + out.used;
  uint8_t* const oend = out.buf.data() + out.buf.size();
  int32_t col = t.dest.column;
  bool stopped = false;
#if defined(__SSE2__)
  // Sixteen bytes at a time: stored whole, taken up to the first byte that
  // needs a look (the store beyond it is overwritten later). Carriage
  // returns and line feeds need none: the column counts on from the last.
  const __m128i quote = _mm_set1_epi8('\'');
  const __m128i paren = _mm_set1_epi8(literal ? '\'' : '(');
  const __m128i brace = _mm_set1_epi8(literal ? '\'' : '{');
  const __m128i slash = _mm_set1_epi8(literal ? '\'' : '/');
  const __m128i tab = _mm_set1_epi8(9);
  const __m128i one = _mm_set1_epi8(1);
  const __m128i cr = _mm_set1_epi8(13);
  const __m128i lf = _mm_set1_epi8(10);
  while (!stopped && iend - ip >= 16 && oend - op >= 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ip));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(op), x);
    __m128i hit = _mm_cmpeq_epi8(_mm_min_epu8(x, one), x);  // 0 and 1 are written as 13 and 10
    hit = _mm_or_si128(hit, _mm_cmpeq_epi8(x, tab));
    hit = _mm_or_si128(hit, _mm_cmpeq_epi8(x, quote));
    hit = _mm_or_si128(hit, _mm_cmpeq_epi8(x, paren));
    hit = _mm_or_si128(hit, _mm_cmpeq_epi8(x, brace));
    hit = _mm_or_si128(hit, _mm_cmpeq_epi8(x, slash));
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
    const int n = mask != 0 ? __builtin_ctz(mask) : 16;
    stopped = n < 16;
    unsigned resets = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(x, cr), _mm_cmpeq_epi8(x, lf))));
    resets &= (1u << n) - 1;
    // In UTF-8 the continuing bytes of a character take no column.
    unsigned continuing = 0;
    if (utf8) {
      continuing = static_cast<unsigned>(_mm_movemask_epi8(
          _mm_cmpeq_epi8(_mm_and_si128(x, _mm_set1_epi8(static_cast<char>(0xC0))), _mm_set1_epi8(static_cast<char>(0x80)))));
      continuing &= (1u << n) - 1;
    }
    if (resets != 0) {
      const int last = 31 - __builtin_clz(resets);
      col = n - last;
      continuing >>= last + 1;
    } else {
      col += n;
    }
    if (continuing != 0) col -= __builtin_popcount(continuing);
    ip += n;
    op += n;
  }
#endif
  if (!stopped) {
    const uint8_t* const start = ip;
    const bool* plain = kPlain.plain[literal ? 1 : 0];
    int32_t continuing = 0;
    while (ip < iend && op < oend && plain[*ip]) {
      continuing += static_cast<int32_t>(utf8 & ((*ip >> 6) == 2));
      *op++ = *ip++;
    }
    col += static_cast<int32_t>(ip - start) - continuing;
  }
  t.dest.column = col;
  in.pos = static_cast<size_t>(ip - in.buf.data());
  out.used = static_cast<size_t>(op - out.buf.data());
}

// Whether c, the byte at in.pos, may open a comment as first character of
// the opener first + second: the second follows, or the buffer ends after
// c (the caller looks again after the refill).
inline bool MayOpen(const platform::InFile& in, uint8_t c, uint8_t first, uint8_t second) {
  return c == first && (in.pos + 1 == in.end || in.buf[in.pos + 1] == second);
}

// Copies program text and string literals waiting in the source's buffer,
// as EmitChar writes them, until a "{", or a "(" or "/" that may open a
// comment (one at the buffer's end too), or the buffer's end. `literal` is whether a
// string literal is open; it changes at every quote.
void CopyProgramText(Translator& t, bool& literal) {
  platform::InFile& in = t.sourceFile;
  platform::OutFile& out = t.dest.file;
  while (in.pos < in.end) {
    CopyPlainRun(t, literal);
    if (in.pos == in.end) return;
    const uint8_t c = in.buf[in.pos];
    if (out.used == out.buf.size() && kPlain.plain[literal ? 1 : 0][c]) {
      platform::flush_full(out);
      continue;
    }
    if (c == '\'') {
      literal = !literal;
    } else if (!literal && (c == '{' || MayOpen(in, c, '(', '*') || MayOpen(in, c, '/', '/'))) {
      return;
    }
    ++in.pos;
    EmitChar(t.dest, c);
  }
}

// Collects the text of a line comment whose "//" has been read: further
// "/" (counted in slashes) and then every byte up to the line end.
void CollectLineComment(Translator& t, LongString& text, uint16_t& slashes) {
  platform::InFile& src = t.sourceFile;
  slashes = 2;
  while (!platform::at_end(src) && src.buf[src.pos] == '/') {
    ++src.pos;
    if (slashes < UINT16_MAX) ++slashes;
  }
  while (!platform::at_end(src)) {
    const uint8_t b = src.buf[src.pos];
    if (b == '\n') return;
    ++src.pos;
    if (b == '\r' && !platform::at_end(src) && src.buf[src.pos] == '\n') {
      platform::step_back(src);  // the CR LF pair ends the line
      return;
    }
    if (text.length >= maxSym) FatalError(t, FatalCode::CommentTooLong);
    AppendByte(text, b);
  }
}

// The end of the source inside a comment: the comment goes to the
// destination as it stood, so that no byte of the source is lost.
void CopyUnclosedComment(Translator& t, LongString& text, CommentKind kind) {
  if (kind == CommentKind::Brace) {
    EmitChar(t.dest, '{');
  } else {
    EmitChar(t.dest, '(');
    EmitChar(t.dest, '*');
  }
  for (uint16_t i = 1; i <= text.length; ++i) EmitChar(t.dest, text.ch[i]);
  text.length = 0;
}

// Appends c to text, CR and LF as kCrCode and kLfCode; FatalCode::CommentTooLong
// past maxSym.
[[gnu::always_inline]] inline void AppendCode(Translator& t, LongString& text, uint8_t c) {
  if (text.length >= maxSym) FatalError(t, FatalCode::CommentTooLong);
  if (c == 13) c = kCrCode;
  else if (c == 10) c = kLfCode;
  AppendByte(text, c);
}

// Collects the text of a comment whose opening delimiter has been read.
// False when the source ended before the closing delimiter.
bool CollectComment(Translator& t, LongString& text, CommentKind kind) {
  platform::InFile& src = t.sourceFile;
  while (!platform::at_end(src)) {
    const uint8_t b = platform::read_byte(src);
    if (kind == CommentKind::Brace) {
      if (b == '}') return true;
      AppendCode(t, text, b);
      continue;
    }
    if (b == '*') {
      if (platform::at_end(src)) {
        AppendCode(t, text, b);
        return false;
      }
      if (platform::read_byte(src) == ')') return true;
      platform::step_back(src);
    }
    AppendCode(t, text, b);
  }
  return false;
}

}  // namespace

FoundComment NextComment(Translator& t, LongString& text) {
  platform::InFile& src = t.sourceFile;
  text.length = 0;
  FoundComment found;
  found.column = t.dest.column;
  bool literal = false;  // a string literal: copied up to its closing quote
  for (;;) {
    if (platform::at_end(src)) return found;
    CopyProgramText(t, literal);
    // The copy stops before an opener, or at the end of the buffer: then
    // the loop refills it and copies on (a quote there must go through the
    // copy too, or the literal would be missed).
    if (src.pos >= src.end) continue;
    const uint8_t c = platform::read_byte(src);
    CommentKind kind;
    if (c == '(') {
      if (platform::at_end(src)) {
        EmitChar(t.dest, c);
        continue;
      }
      if (platform::read_byte(src) != '*') {
        platform::step_back(src);
        EmitChar(t.dest, c);
        continue;
      }
      kind = CommentKind::ParenStar;
    } else if (c == '{') {
      kind = CommentKind::Brace;
    } else {
      // The copy stops only before an opener: this is a "/".
      if (platform::at_end(src)) {
        EmitChar(t.dest, c);
        continue;
      }
      if (platform::read_byte(src) != '/') {
        platform::step_back(src);
        EmitChar(t.dest, c);
        continue;
      }
      // A line comment: its opener is not written either.
      found.column = t.dest.column;
      found.offset = platform::offset(src) - 2;
      found.line = true;
      CollectLineComment(t, text, found.slashes);
      return found;
    }

    // A comment begins; its opening delimiter is not written.
    found.column = t.dest.column;
    found.offset = platform::offset(src) - (kind == CommentKind::Brace ? 1 : 2);
    if (!CollectComment(t, text, kind)) {
      CopyUnclosedComment(t, text, kind);
      return found;
    }
    if (text.length == 0 || text.ch[1] != '$') return found;
    // A compiler directive: copied, always between braces.
    EmitChar(t.dest, '{');
    for (uint16_t i = 1; i <= text.length; ++i) EmitChar(t.dest, text.ch[i]);
    EmitChar(t.dest, '}');
    text.length = 0;
  }
}
