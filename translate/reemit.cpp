// Placeholder until comment re-emission is built.
#include "translate/reemit.h"

void TranslatePieces(Translator& t) { t.commentRest.length = 0; }
void TrimBlanks(LongString&, uint16_t& leading, uint16_t& trailing) { leading = trailing = 0; }
void PadRight(Translator&, LongString&, uint16_t) {}
void PadLeft(Translator&, LongString&, uint16_t) {}
void ShowText(Translator& t, const LongString& s, uint16_t, uint16_t) {
  platform::con_writeln(t.con, s.view());
}
void WriteComment(Translator&, const LongString&, int32_t, bool) {}
