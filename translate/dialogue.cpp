// Placeholder until the entry dialogue is built.
#include "translate/dialogue.h"

void AskForEntry(Translator&, const LongString&) {}
void ShowWordNumbers(Translator&, const LongString&) {}
LongString AnswerToText(const std::string& answer) { return make_long_string(answer); }
