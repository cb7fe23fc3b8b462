// The source scanner and copier. Program text is copied in stretches
// straight from the source's buffer (text_stretch.h), and the destination's
// column is worked out only where it is needed (at a comment, or where the
// buffer is refilled): from the last line end before it (ColumnAfterBytes).
#include "translate/scanner.h"

#include "translate/fatal_error.h"
#include "translate/text_stretch.h"

namespace {

enum class CommentKind { Brace, ParenStar };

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
  const bool utf8 = CountsUtf8(t.dest);
  text.length = 0;
  FoundComment found;
  found.column = t.dest.column;
  bool literal = false;  // a string literal: copied up to its closing quote
  // t.dest.column is the column after the source's bytes before anchor.
  size_t anchor = src.pos;
  auto settle = [&] {
    t.dest.column = ColumnAfterBytes(t.dest.column, src.buf.data() + anchor, src.pos - anchor, utf8);
    anchor = src.pos;
  };
  for (;;) {
    if (src.pos >= src.end) {
      settle();
      const bool more = platform::fill(src);
      anchor = src.pos;
      if (!more) return found;
    }
    // Program text and string literals up to a comment's opener, a code 0
    // or 1, or the buffer's end.
    const size_t stop = FindStretchEnd(src, literal);
    platform::write_bytes(t.dest.file, src.buf.data() + src.pos, stop - src.pos);
    src.pos = stop;
    if (stop == src.end) continue;
    settle();
    const uint8_t c = platform::read_byte(src);
    if (c <= 1) {
      EmitChar(t.dest, c);
      anchor = src.pos;
      continue;
    }
    CommentKind kind;
    if (c == '(') {
      if (platform::at_end(src)) {
        EmitChar(t.dest, c);
        anchor = src.pos;
        continue;
      }
      if (platform::read_byte(src) != '*') {
        platform::step_back(src);
        EmitChar(t.dest, c);
        anchor = src.pos;
        continue;
      }
      kind = CommentKind::ParenStar;
    } else if (c == '{') {
      kind = CommentKind::Brace;
    } else {
      // The copy stops only before an opener: this is a "/".
      if (platform::at_end(src)) {
        EmitChar(t.dest, c);
        anchor = src.pos;
        continue;
      }
      if (platform::read_byte(src) != '/') {
        platform::step_back(src);
        EmitChar(t.dest, c);
        anchor = src.pos;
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
    anchor = src.pos;
  }
}
