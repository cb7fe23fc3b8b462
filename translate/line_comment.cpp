// Line comments: one piece each, written back without padding.
#include "translate/line_comment.h"

#include "platform/console.h"
#include "translate/console_text.h"
#include "translate/piece.h"
#include "translate/reemit.h"
#include "translate/sentence.h"

namespace {

// Writes the bytes of s as they stand, between its blanks: a line comment
// never gets a line break.
void EmitRaw(Destination& dest, const LongString& s, uint16_t leading, uint16_t trailing) {
  for (uint16_t k = 0; k < leading; ++k) EmitChar(dest, ' ');
  for (uint16_t k = 1; k <= s.length; ++k) EmitLiteral(dest, s.ch[k]);
  for (uint16_t k = 0; k < trailing; ++k) EmitChar(dest, ' ');
}

}  // namespace

bool TranslateLineComment(Translator& t, const LongString& text, uint16_t slashes, bool ask, std::vector<Gap>* gaps,
                          size_t* pieces) {
  for (uint16_t k = 0; k < slashes; ++k) EmitChar(t.dest, '/');
  // An empty text leaves only the opener that was just written; nothing is shown or counted, and
  // the result is false, since no question was asked.
  if (text.length == 0) return false;
  Piece piece;
  piece.text = text;
  // The translation goes back between the blanks the text had: "// Hello " keeps one blank before
  // and one after whatever replaces "Hello".
  TrimBlanks(piece.text, piece.leadingBlanks, piece.trailingBlanks);
  const Translation result = TranslateSentence(t, piece, ask);
  const LongString& translation = result.text;
  if (pieces != nullptr) ++*pieces;
  // Only a piece the dictionary could not translate is recorded as a gap.
  if (gaps != nullptr && result.end == SentenceEnd::Untranslated) {
    gaps->push_back({0, piece.leadingBlanks, piece.text, result.untranslated});
  }
  platform::con_write(t.con, "OLD | ALT: ");
  ShowText(t.con, piece.text, piece.leadingBlanks, piece.trailingBlanks, t.sourceCodePage);
  platform::con_write(t.con, "NEW | NEU: ");
  ShowText(t.con, translation, piece.leadingBlanks, piece.trailingBlanks, t.sourceCodePage);
  // The file gets the translation only after the console has shown the old and new text.
  EmitRaw(t.dest, translation, piece.leadingBlanks, piece.trailingBlanks);
  // Only a stop at a question ends the caller's run; an untranslated piece does not.
  return result.end == SentenceEnd::Stopped;
}
