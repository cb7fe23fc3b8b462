// The source scanner and copier.
#include "translate/scanner.h"

#include "translate/fatal_error.h"

namespace {

enum class CommentKind { Brace, ParenStar };

// The end of the source inside a comment: the comment goes to the
// destination as it stood, so that no byte of the source is lost.
void CopyUnclosedComment(Translator& t, LongString& text, CommentKind kind) {
  if (kind == CommentKind::Brace) {
    EmitChar(t, '{');
  } else {
    EmitChar(t, '(');
    EmitChar(t, '*');
  }
  for (uint16_t i = 1; i <= text.length; ++i) EmitChar(t, text.ch[i]);
  text.length = 0;
}

// Collects the text of a comment whose opening delimiter has been read.
// False when the source ended before the closing delimiter.
bool CollectComment(Translator& t, LongString& text, CommentKind kind) {
  platform::InFile& src = t.sourceFile;
  while (!platform::at_end(src)) {
    const uint8_t b = platform::read_byte(src);
    if (kind == CommentKind::Brace) {
      if (b == '}') return true;
      AppendCommentChar(t, text, b);
      continue;
    }
    if (b == '*') {
      if (platform::at_end(src)) {
        AppendCommentChar(t, text, b);
        return false;
      }
      if (platform::read_byte(src) == ')') return true;
      platform::step_back(src);
    }
    AppendCommentChar(t, text, b);
  }
  return false;
}

}  // namespace

void EmitControl(Translator& t, uint8_t b) {
  switch (b) {
    case 0:
    case 13:
      platform::write_byte(t.destFile, 13);
      t.outputColumn = 1;
      break;
    case 1:
    case 10:
      platform::write_byte(t.destFile, 10);
      t.outputColumn = 1;
      break;
    case 9:
      platform::write_byte(t.destFile, 9);
      t.outputColumn = t.outputColumn + 8 - t.outputColumn % 8;
      break;
    default:
      platform::write_byte(t.destFile, b);
      ++t.outputColumn;
      break;
  }
}

void AppendCommentChar(Translator& t, LongString& text, uint8_t c) {
  if (text.length >= maxSym) FatalError(t, 2);
  if (c == 13) c = kCrCode;
  else if (c == 10) c = kLfCode;
  text.ch[++text.length] = c;
}

void NextComment(Translator& t, LongString& text) {
  platform::InFile& src = t.sourceFile;
  text.length = 0;
  bool found = false;
  while (!found && !platform::at_end(src)) {
    const uint8_t c = platform::read_byte(src);
    CommentKind kind;
    if (c == '\'') {
      EmitChar(t, c);
      while (!platform::at_end(src)) {
        const uint8_t b = platform::read_byte(src);
        EmitChar(t, b);
        if (b == '\'') break;
      }
      continue;
    } else if (c == '(') {
      if (platform::at_end(src)) {
        EmitChar(t, c);
        continue;
      }
      if (platform::read_byte(src) != '*') {
        platform::step_back(src);
        EmitChar(t, c);
        continue;
      }
      kind = CommentKind::ParenStar;
    } else if (c == '{') {
      kind = CommentKind::Brace;
    } else {
      EmitChar(t, c);
      continue;
    }

    // A comment begins; its opening delimiter is not written.
    found = true;
    t.commentColumn = t.outputColumn;
    if (!CollectComment(t, text, kind)) {
      CopyUnclosedComment(t, text, kind);
      return;
    }
    if (text.length > 0 && text.ch[1] == '$') {
      // A compiler directive: copied, always between braces.
      found = false;
      EmitChar(t, '{');
      for (uint16_t i = 1; i <= text.length; ++i) EmitChar(t, text.ch[i]);
      EmitChar(t, '}');
      text.length = 0;
    }
  }
}
