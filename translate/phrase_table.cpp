// Placeholder until the phrase table is built.
#include "translate/phrase_table.h"

void InitPhraseTable(PhraseTable& table) { table.bucketHeads.fill(-1); }
void ReleasePhraseTable(PhraseTable&) {}
uint16_t HashPhrase(const LongString&) { return 527; }
bool PhraseEquals(const LongString& a, const LongString& b) { return a.view() == b.view(); }
void AddPhrase(Translator&, const LongString&, const LongString&) {}
uint16_t BucketLength(const PhraseTable&, uint16_t) { return 0; }
PairRef GetEntry(const PhraseTable&, uint16_t, uint16_t) { return {}; }
LongString EntryPhrase(const PhraseTable&, const PairRef&, int) { return {}; }
PairRef StorePair(Translator&, const LongString&, const LongString&) { return {}; }
void AddBuiltinEntries(Translator&) {}
const PhraseEntry* FindPhrase(const PhraseTable&, const LongString&) { return nullptr; }
