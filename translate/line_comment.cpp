// Line comments: one piece each, written back without padding.
#include "translate/line_comment.h"

#include "platform/bytefile.h"
#include "platform/console.h"
#include "translate/console_text.h"
#include "translate/piece.h"
#include "translate/reemit.h"
#include "translate/sentence.h"

namespace {

// Writes the bytes of s as they stand. The codes 0 and 1, which EmitChar
// turns into line ends, are written as themselves: a line comment never
// gets a line break.
void EmitRaw(Translator& t, const LongString& s, uint16_t leading, uint16_t trailing) {
  for (uint16_t k = 0; k < leading; ++k) EmitChar(t, ' ');
  for (uint16_t k = 1; k <= s.length; ++k) {
    const uint8_t c = s.ch[k];
    if (c <= 1) {
      platform::write_byte(t.destFile, c);
      ++t.outputColumn;
    } else {
      EmitChar(t, c);
    }
  }
  for (uint16_t k = 0; k < trailing; ++k) EmitChar(t, ' ');
}

}  // namespace

void TranslateLineComment(Translator& t, const LongString& text, const FoundComment& found) {
  for (uint16_t k = 0; k < found.slashes; ++k) EmitChar(t, '/');
  if (text.length == 0) return;
  Piece piece;
  piece.text = text;
  TrimBlanks(piece.text, piece.leadingBlanks, piece.trailingBlanks);
  const LongString translation = TranslateSentence(t, piece);
  platform::con_write(t.con, "OLD | ALT: ");
  ShowText(t.con, piece.text, piece.leadingBlanks, piece.trailingBlanks, t.sourceCodePage);
  platform::con_write(t.con, "NEW | NEU: ");
  ShowText(t.con, translation, piece.leadingBlanks, piece.trailingBlanks, t.sourceCodePage);
  EmitRaw(t, translation, piece.leadingBlanks, piece.trailingBlanks);
}
