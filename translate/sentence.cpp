// Placeholder until sentence translation is built: a piece is its own translation.
#include "translate/sentence.h"

void TranslateSentence(Translator& t, const LongString& text) { t.translatedText = text; }
void SplitWords(Translator&, const LongString&, WordEnds& wordEnds) { wordEnds[0] = 0; }
void AppendText(Translator&, LongString&, const LongString&) {}
void ShowProgress(Translator&, uint16_t) {}
