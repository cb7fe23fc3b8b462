// Placeholder until the scanner is built.
#include "translate/scanner.h"

void NextComment(Translator&, LongString& text) { text.length = 0; }
void AppendCommentChar(Translator&, LongString&, uint8_t) {}
void EmitChar(Translator& t, uint8_t b) { platform::write_byte(t.destFile, b == 0 ? 13 : b == 1 ? 10 : b); }
